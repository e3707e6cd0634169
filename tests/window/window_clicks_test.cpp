// Clicks on the real buttons: they reach the page handlers, never change another page's fields,
// and an exception escaping a click is shown while the window carries on.
#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QStackedWidget>
#include <QTabWidget>
#include <map>
#include <stdexcept>

#include "app/builtin_layout.h"
#include "platform/exceptions.h"
#include "platform/qt/click_wiring.h"
#include "platform/qt/qt_builder.h"
#include "resources/pictures/pictures.h"
#include "tests/window/window_fixture.h"

namespace tobri {
namespace {

// The innermost page that holds a widget.
QWidget* PageOf(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    QWidget* stack = w->parentWidget();
    if (stack != nullptr && qobject_cast<QTabWidget*>(stack->parentWidget()) != nullptr &&
        qobject_cast<QStackedWidget*>(stack) != nullptr)
      return w;
  }
  return nullptr;
}

// What a user sees of each field, label and radio button.
std::map<std::string, std::string> Snapshot(const vcl::ControlSet& controls) {
  std::map<std::string, std::string> texts;
  for (const auto& control : controls.All()) {
    if (auto* radio = dynamic_cast<const vcl::TRadioButton*>(control.get()))
      texts[control->Name()] = radio->Checked() ? "checked" : "unchecked";
    else if (dynamic_cast<const vcl::TEdit*>(control.get()) ||
             dynamic_cast<const vcl::TMemo*>(control.get()) ||
             dynamic_cast<const vcl::TLabel*>(control.get()))
      texts[control->Name()] = control->Text();
  }
  return texts;
}

TEST_F(WindowTest, ClicksChangeNoFieldOfAnotherPage) {
  int changes_on_own_page = 0;
  // Empty fields, one DES block, two blocks, and text that is no hex at all.
  for (const std::string fill :
       {"", "0123456789abcdef", "00112233445566778899AABBCCDDEEFF", "xyz"}) {
    for (const auto& control : Controls().All())
      if (dynamic_cast<vcl::TEdit*>(control.get()) || dynamic_cast<vcl::TMemo*>(control.get()))
        control->SetText(fill);
    for (const auto& control : Controls().All()) {
      if (!dynamic_cast<vcl::TButton*>(control.get()) &&
          !dynamic_cast<vcl::TRadioButton*>(control.get()))
        continue;
      const std::string& name = control->Name();
      SCOPED_TRACE("fill \"" + fill + "\", click " + name);
      auto* button = Find<QAbstractButton>(name);
      ASSERT_NE(button, nullptr);
      QWidget* page = PageOf(button);
      ASSERT_NE(page, nullptr);
      std::map<std::string, std::string> before = Snapshot(Controls());
      button->click();
      std::map<std::string, std::string> after = Snapshot(Controls());
      for (const auto& [field, text] : before) {
        if (PageOf(Find<QWidget>(field)) == page)
          changes_on_own_page += after[field] != text;
        else
          EXPECT_EQ(after[field], text) << field;
      }
    }
  }
  // The handlers ran at all: some click changed a field of its own page.
  EXPECT_GT(changes_on_own_page, 0);
}

// Key and plaintext from the worked example in J. Orlin Grabbe, "The DES Algorithm Illustrated".
TEST_F(WindowTest, EncryptButtonRunsTheDesPage) {
  Controls().Get<vcl::TEdit>("datades").SetText("01 23 45 67 89 ab cd ef");
  Controls().Get<vcl::TEdit>("keydes").SetText("133457799BBCDFF1");
  Press("Button8");
  EXPECT_EQ(Controls().Get<vcl::TEdit>("datades").Text(), "0123456789ABCDEF");
  EXPECT_EQ(Controls().Get<vcl::TEdit>("resultdes").Text(), "85E813540F0AB405");
  EXPECT_EQ(boxes_.size(), 1u);  // the notice only

  Controls().Get<vcl::TEdit>("datades").SetText("");
  Press("Button8");
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1].request.icon, vcl::MessageBoxRequest::Icon::kNone);
  EXPECT_EQ(boxes_[1].request.caption, "tobri");  // the application's name
  EXPECT_EQ(boxes_[1].request.text, "DATA 8 Bytes!!!");
}

// A press shows a busy cursor while its handler works; a message box ends it before it shows.
TEST_F(WindowTest, APressShowsABusyCursorButNoBoxDoes) {
  vcl::ControlSet controls;
  std::unique_ptr<QWidget> window = vcl::BuildWindow(BuiltinLayout(), PictureData, controls);
  vcl::QtDialogs dialogs;
  auto cursor = [] {
    const QCursor* shown = QApplication::overrideCursor();
    return shown == nullptr ? "none" : shown->shape() == Qt::WaitCursor ? "busy" : "other";
  };
  std::vector<std::string> seen;
  vcl::ConnectClicks(*window, controls, dialogs, [&](const std::string& control) {
    seen.push_back(cursor());
    if (control != "Button8") return;
    dialogs.MessageDlg("a message", vcl::TMsgDlgType::mtInformation);
    seen.push_back(cursor());
  });
  window->findChild<QAbstractButton*>("Button3")->click();
  seen.push_back(cursor());
  window->findChild<QAbstractButton*>("Button8")->click();
  seen.push_back(cursor());
  EXPECT_EQ(seen, (std::vector<std::string>{"busy", "none", "busy", "none", "none"}));
}

// A window wired to a click handler of the test's own, which throws for some buttons.
TEST_F(WindowTest, ExceptionFromAClickIsShownAndTheWindowCarriesOn) {
  vcl::ControlSet controls;
  std::unique_ptr<QWidget> window = vcl::BuildWindow(BuiltinLayout(), PictureData, controls);
  vcl::QtDialogs dialogs;
  std::vector<std::string> clicks;
  vcl::ConnectClicks(*window, controls, dialogs, [&clicks](const std::string& control) {
    if (control == "Button8") throw vcl::EConvertError("'$G' is not a valid integer value");
    if (control == "Button9") throw std::runtime_error("not a platform exception");
    if (control == "Button1") throw 42;
    clicks.push_back(control);
  });
  auto click = [&window](const char* name) { window->findChild<QAbstractButton*>(name)->click(); };
  boxes_.clear();
  click("Button8");
  click("Button3");
  click("Button9");
  click("Button1");
  click("RadioButton3");
  ASSERT_EQ(boxes_.size(), 3u);
  for (const RecordedBox& box : boxes_) {
    EXPECT_EQ(box.request.icon, vcl::MessageBoxRequest::Icon::kError);
    EXPECT_EQ(box.request.caption, "tobri");
  }
  EXPECT_EQ(boxes_[0].request.text, "'$G' is not a valid integer value");
  EXPECT_EQ(boxes_[1].request.text, "not a platform exception");
  EXPECT_EQ(boxes_[2].request.text, "");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Button3", "RadioButton3"}));
  EXPECT_TRUE(controls.Get<vcl::TRadioButton>("RadioButton3").Checked());
  EXPECT_FALSE(controls.Get<vcl::TRadioButton>("RadioButton1").Checked());
}

}  // namespace
}  // namespace tobri
