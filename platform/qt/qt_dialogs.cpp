#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include "platform/qt/click_wiring.h"
#include "platform/qt/glyphs.h"
#include "platform/qt/qt_text.h"

namespace vcl {
namespace {

MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

void Show(MessageBoxRequest request) {
  EndBusyCursor();
  if (Hook())
    Hook()(request);
  else
    ShowModalMessageBox(request);
}

std::string ApplicationName() {
  return ToLatin1(QCoreApplication::applicationName());
}

// The box's sign, drawn in the size the style gives message-box icons; null for none.
QPixmap SignOf(MessageBoxRequest::Icon icon, const QMessageBox& box) {
  const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
  const qreal ratio = box.devicePixelRatio();
  switch (icon) {
    case MessageBoxRequest::Icon::kInformation:
      return InformationSign(size, ratio);
    case MessageBoxRequest::Icon::kError:
      return ErrorSign(size, ratio);
    case MessageBoxRequest::Icon::kNone:
      break;
  }
  return QPixmap();
}

}  // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
  MessageBoxHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

void ShowModalMessageBox(const MessageBoxRequest& request) {
  QMessageBox box(QMessageBox::NoIcon, FromLatin1(request.caption), FromLatin1(request.text),
                  QMessageBox::NoButton, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  if (request.icon != MessageBoxRequest::Icon::kNone) box.setIconPixmap(SignOf(request.icon, box));
  // A button of our own: the standard OK button looks its icon up in the desktop's theme.
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

void QtDialogs::ShowMessage(const std::string& text) {
  Show({MessageBoxRequest::Icon::kNone, ApplicationName(), text});
}

void QtDialogs::MessageDlg(const std::string& text, TMsgDlgType type) {
  if (type == TMsgDlgType::mtError)
    Show({MessageBoxRequest::Icon::kError, "Error", text});
  else
    Show({MessageBoxRequest::Icon::kInformation, "Information", text});
}

void QtDialogs::MessageBox(const std::string& text, const std::string& caption) {
  Show({MessageBoxRequest::Icon::kInformation, caption, text});
}

void QtDialogs::ShowException(const std::string& message) {
  Show({MessageBoxRequest::Icon::kError, ApplicationName(), message});
}

}  // namespace vcl
