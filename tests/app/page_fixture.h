// A whole form on in-memory controls, for page tests: type into fields, click, read back.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/builtin_layout.h"
#include "app/form.h"
#include "platform/memory/memory_form.h"

namespace tobri {

class PageTest : public ::testing::Test {
 protected:
  // Typing reaches the form as the window's edits do.
  PageTest() {
    form_.OnEdited([this](const std::string& control) { form1_.Edited(control); });
  }

  // Sets a field's text, or clicks a control, as a user would.
  void Type(const std::string& control, const std::string& text) { form_.Type(control, text); }
  void Click(const std::string& control) { form1_.Click(control); }

  std::string Text(const std::string& control) {
    return form_.Controls().Get<vcl::TControl>(control).Text();
  }
  bool Checked(const std::string& radio) {
    return form_.Controls().Get<vcl::TRadioButton>(radio).Checked();
  }

  // The texts of the messages shown since the last call, and their kinds.
  std::vector<std::string> TakeMessages() {
    std::vector<std::string> texts;
    for (const auto& message : dialogs_.Messages()) texts.push_back(message.text);
    kinds_.clear();
    for (const auto& message : dialogs_.Messages()) kinds_.push_back(message.kind);
    dialogs_.Clear();
    return texts;
  }
  const std::vector<vcl::RecordedMessage::Kind>& LastKinds() const { return kinds_; }

  // The one message shown since the last call, or how many there were.
  std::string OnlyMessage() {
    const std::vector<std::string> messages = TakeMessages();
    return messages.size() == 1 ? messages[0] : std::to_string(messages.size()) + " messages";
  }
  // The message shown since the last call is `expected`; none when `expected` is empty.
  void ExpectMessage(const std::string& expected) {
    if (expected.empty())
      EXPECT_TRUE(TakeMessages().empty());
    else
      EXPECT_EQ(OnlyMessage(), expected);
  }

  vcl::MemoryDialogs dialogs_;
  vcl::MemoryForm form_{tobri::BuiltinLayout()};
  TForm1 form1_{form_.Controls(), dialogs_};

 private:
  std::vector<vcl::RecordedMessage::Kind> kinds_;
};

// Names a parameterised case after its `name` member, for readable test output.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param_info) {
  std::string name = param_info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

}  // namespace tobri
