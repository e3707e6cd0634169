#include "platform/qt/click_wiring.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QWidget>

#include "platform/exceptions.h"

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
