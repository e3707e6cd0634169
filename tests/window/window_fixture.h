// A started window whose message boxes are recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>
#include <ostream>
#include <string>
#include <vector>

#include "platform/control_set.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_dialogs.h"
#include "window/tobri_window.h"

// GoogleTest would print a QString as a byte dump.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace tobri {

struct RecordedBox {
  vcl::MessageBoxRequest request;
  bool window_visible;  // whether the main window was on screen when the box came up
};

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    vcl::SetMessageBoxHook([this](const vcl::MessageBoxRequest& request) {
      QWidget* window = application_.Window();
      boxes_.push_back({request, window != nullptr && window->isVisible()});
    });
    ASSERT_TRUE(application_.Start());
  }
  void TearDown() override { vcl::SetMessageBoxHook(nullptr); }

  QWidget& Window() { return *application_.Window(); }
  vcl::ControlSet& Controls() { return application_.Controls(); }

  template <class Widget>
  Widget* Find(const std::string& name) {
    return Window().findChild<Widget*>(QString::fromStdString(name));
  }

  // A click as the user makes it, on the real button.
  void Press(const std::string& name) {
    auto* button = Find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
  }

  std::string Text(const std::string& name) { return Controls().Get<vcl::TControl>(name).Text(); }
  // The program's write, which is no edit.
  void Set(const std::string& name, const std::string& text) {
    Controls().Get<vcl::TControl>(name).SetText(text);
  }
  // Keys typed at the end of a field, as the user types them.
  void TypeAtEnd(const std::string& name, const QString& keys) {
    QWidget* widget = Find<QWidget>(name);
    ASSERT_NE(widget, nullptr) << name;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) memo->moveCursor(QTextCursor::End);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->end(false);
    QTest::keyClicks(widget, keys);
  }
  // An item chosen from a drop-down list, delivered as the user's choice is.
  void ChooseItem(const std::string& list, const QString& item) {
    auto* combo = Find<QComboBox>(list);
    ASSERT_NE(combo, nullptr) << list;
    combo->setCurrentText(item);
    ASSERT_EQ(combo->currentText(), item);
    emit combo->activated(combo->currentIndex());
  }

  std::vector<RecordedBox> boxes_;

 private:
  int argc_ = 1;
  char program_[6] = "tobri";
  char* argv_[2] = {program_, nullptr};
  vcl::Application application_{argc_, argv_, TobriWindow()};
};

}  // namespace tobri
