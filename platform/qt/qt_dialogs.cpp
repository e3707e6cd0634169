#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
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

int CaptionWidth(const QString& caption) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  const QFontMetrics metrics(font);
  // The icon and three buttons, each about a line high and square, and the frame's edges.
  return metrics.horizontalAdvance(caption) + 4 * (metrics.height() + 8) + 16;
}

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest& request) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, FromLatin1(request.caption),
                                           FromLatin1(request.text), QMessageBox::NoButton,
                                           QApplication::activeWindow());
  box->setTextFormat(Qt::PlainText);
  if (request.icon != MessageBoxRequest::Icon::kNone)
    box->setIconPixmap(SignOf(request.icon, *box));
  // A button of our own: the standard OK button looks its icon up in the desktop's theme.
  QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box->setDefaultButton(ok);
  box->setEscapeButton(ok);
  // The box sizes itself to its text; a row of the caption's width under it keeps the window
  // manager from cutting the caption.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
    grid->addItem(new QSpacerItem(CaptionWidth(box->windowTitle()), 0), grid->rowCount(), 0, 1,
                  grid->columnCount());
  return box;
}

void ShowModalMessageBox(const MessageBoxRequest& request) {
  MakeMessageBox(request)->exec();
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
