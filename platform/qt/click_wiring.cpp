#include "platform/qt/click_wiring.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "platform/exceptions.h"
#include "platform/qt/memo_widget.h"

namespace vcl {

void EndBusyCursor() {
  while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
}

void ConnectClicks(QWidget& window, const ControlSet& controls, TDialogs& dialogs,
                   ClickHandler click) {
  auto shared = std::make_shared<ClickHandler>(std::move(click));
  for (const auto& control : controls.All()) {
    const std::string& name = control->Name();
    auto deliver = [shared, &dialogs, name] {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      try {
        (*shared)(name);
      } catch (...) {
        dialogs.ShowException(CurrentExceptionMessage());
      }
      EndBusyCursor();
    };
    if (dynamic_cast<TComboBox*>(control.get()) != nullptr) {
      auto* combo = window.findChild<QComboBox*>(QString::fromStdString(name));
      if (combo == nullptr) throw Exception("The window has no drop-down list " + name);
      QObject::connect(combo, &QComboBox::activated, combo, deliver);
      continue;
    }
    if (!dynamic_cast<TButton*>(control.get()) && !dynamic_cast<TRadioButton*>(control.get()))
      continue;
    auto* button = window.findChild<QAbstractButton*>(QString::fromStdString(name));
    if (button == nullptr) throw Exception("The window has no button " + name);
    QObject::connect(button, &QAbstractButton::clicked, button, deliver);
  }
}

}  // namespace vcl

namespace vcl {

void ConnectEdits(QWidget& window, const ControlSet& controls, TDialogs& dialogs,
                  EditHandler edited) {
  auto shared = std::make_shared<EditHandler>(std::move(edited));
  for (const auto& control : controls.All()) {
    const std::string& name = control->Name();
    auto deliver = [shared, &dialogs, name] {
      try {
        (*shared)(name);
      } catch (...) {
        dialogs.ShowException(CurrentExceptionMessage());
      }
    };
    const QString object_name = QString::fromStdString(name);
    if (dynamic_cast<TEdit*>(control.get()) != nullptr) {
      auto* edit = window.findChild<QLineEdit*>(object_name);
      if (edit == nullptr) throw Exception("The window has no edit " + name);
      // textEdited is the user's alone: setText does not raise it.
      QObject::connect(edit, &QLineEdit::textEdited, edit, deliver);
    } else if (dynamic_cast<TMemo*>(control.get()) != nullptr) {
      auto* memo = window.findChild<MemoWidget*>(object_name);
      if (memo == nullptr) throw Exception("The window has no memo " + name);
      QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, deliver] {
        if (!memo->WritingFromProgram()) deliver();
      });
    }
  }
}

}  // namespace vcl
