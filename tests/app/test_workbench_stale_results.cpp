// No stale result on the Workbench: a refused press empties the fields it would have written,
// and typing into a page's input empties the fields the page wrote from the earlier inputs; the
// sweep over every input and list covers the Payments pages too. The other tabs keep their
// results until their next press.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/page_description.h"
#include "tests/app/page_fixture.h"

namespace tobri {
namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

struct StaleCase {
  const char* name;
  Texts inputs;                      // typed before the good press
  const char* button;                // pressed twice
  std::vector<std::string> written;  // the fields the press writes
  Texts refused;                     // typed before the second press, which is refused
  // Written fields that show the inputs as they are typed, rather than emptied by an edit.
  std::vector<std::string> live = {};
};

const char kAesKey[] = "000102030405060708090A0B0C0D0E0F";
const char kBlock[] = "00112233445566778899AABBCCDDEEFF";

const StaleCase kCases[] = {
    {"modes encrypt",
     {{"modekey", kAesKey}, {"modedata", kBlock}},
     "ButtonModeEncrypt",
     {"modevariant", "modecounts", "moderesult"},
     {{"modekey", "0011"}},
     {"modevariant", "modecounts"}},
    {"modes decrypt",
     {{"modekey", kAesKey}, {"modedata", kBlock}},
     "ButtonModeDecrypt",
     {"modevariant", "modecounts", "moderesult"},
     {{"modedata", "00112233"}},
     {"modevariant", "modecounts"}},
    {"convert",
     {{"convertdata", "FF"}},
     "ButtonConvert",
     {"convertresult"},
     {{"convertdata", "F"}}},
    {"keys check value",
     {{"keyskey", "0123456789ABCDEF"}},
     "ButtonKeysKcv",
     {"keyskcv", "keyskcvcipher"},
     {{"keyskey", "0123456789ABCD"}}},
    {"keys parity",
     {{"keyskey", "0123456789ABCDEF"}},
     "ButtonKeysParity",
     {"keysparity"},
     {{"keyskey", "0123456789ABCD"}}},
    {"keys fix parity",
     {{"keyskey", "0123456789ABCDEE"}},
     "ButtonKeysFix",
     {"keysfixed"},
     {{"keyskey", "0123456789ABCDEx"}}},
    {"keys combine",
     {{"keyscomp1", "0123456789ABCDEFFEDCBA9876543210"},
      {"keyscomp2", "1F1F1F1F0E0E0E0E0101010180808080"}},
     "ButtonKeysCombine",
     {"keyskcvcipher", "keyscomp1kcv", "keyscomp2kcv", "keyscombined", "keyscombinedkcv",
      "keyscombparity"},
     {{"keyscomp2", "1F1F1F1F0E0E0E0E01010101808080"}}},
    {"mac compute",
     {{"mackey", kAesKey}, {"macdata", kBlock}},
     "ButtonMacCompute",
     {"macresult"},
     {{"mackey", "00"}}},
    {"mac verify",
     {{"mackey", kAesKey}, {"macdata", kBlock}, {"macexpected", "00000000"}},
     "ButtonMacVerify",
     {"macresult", "macverdict"},
     {{"macexpected", "0000000G"}}},
    {"hash", {{"hashdata", "616263"}}, "ButtonHash", {"hashresult"}, {{"hashdata", "6162G3"}}},
};

class StaleResults : public PageTest, public ::testing::WithParamInterface<StaleCase> {
 protected:
  void TypeAll(const Texts& texts) {
    for (const auto& [field, text] : texts) Type(field, text);
  }
  // Presses the case's button on its good inputs; every field it writes has a text.
  void PressGood() {
    TypeAll(GetParam().inputs);
    Click(GetParam().button);
    TakeMessages();
    for (const std::string& field : GetParam().written) ASSERT_NE(Text(field), "") << field;
  }
};

TEST_P(StaleResults, ARefusedPressLeavesNoResult) {
  PressGood();
  // Written by the program, not typed: the refusal, not the edit, must empty the fields.
  for (const auto& [field, text] : GetParam().refused)
    form_.Controls().Get<vcl::TControl>(field).SetText(text);
  Click(GetParam().button);
  EXPECT_EQ(TakeMessages().size(), 1u);
  for (const std::string& field : GetParam().written) EXPECT_EQ(Text(field), "") << field;
}

TEST_P(StaleResults, TypingIntoAnInputEmptiesTheResults) {
  for (const auto& [field, text] : GetParam().inputs) {
    SCOPED_TRACE(field);
    PressGood();
    Type(field, text + "0");
    const std::vector<std::string>& live = GetParam().live;
    for (const std::string& written : GetParam().written) {
      if (std::find(live.begin(), live.end(), written) != live.end()) continue;
      EXPECT_EQ(Text(written), "") << written;
    }
    EXPECT_EQ(Text(field), text + "0");  // the field typed in keeps its text
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StaleResults, ::testing::ValuesIn(kCases), CaseName<StaleCase>);

// The Modes page's variant and byte counts show the inputs as they are typed.
bool ShowsTheInputs(const std::string& control) {
  return control == "modevariant" || control == "modecounts";
}

// The pages of the Workbench and Payments tabs, and those alone, empty their results on an edit:
// every field such a page writes, and no input, is emptied by an edit (or shows the new inputs);
// so by a change of a choice, but the "Result as" kind that redraws.
TEST_F(PageTest, EditsEmptyEveryWrittenFieldOfTheWorkbenchAndPaymentsPages) {
  for (const PageDescription& page : PageDescriptions()) {
    SCOPED_TRACE(page.command);
    std::string parent;
    for (const vcl::ControlSpec& spec : BuiltinLayout())
      if (spec.name == page.tab) parent = spec.parent;
    EXPECT_EQ(EditsClearResults(page), parent == "WorkbenchPages" || parent == "PaymentsPages");
    if (!EditsClearResults(page)) continue;
    const std::vector<std::string> written = WrittenFields(page);
    ASSERT_FALSE(page.fields.empty());
    for (const PageField& field : page.fields) {
      for (const PageField& other : page.fields)
        form_.Controls().Get<vcl::TControl>(other.control).SetText("other input");
      for (const std::string& control : written)
        form_.Controls().Get<vcl::TControl>(control).SetText("stale");
      Type(field.control, "typed");
      for (const std::string& control : written)
        EXPECT_TRUE(Text(control).empty() || ShowsTheInputs(control)) << control;
      for (const PageField& other : page.fields)
        EXPECT_EQ(Text(other.control), other.control == field.control ? "typed" : "other input");
    }
    for (const PageChoice& choice : page.choices) {
      if (choice.list.empty() || choice.redraws) continue;
      for (const std::string& control : written)
        form_.Controls().Get<vcl::TControl>(control).SetText("stale");
      form_.Controls().Get<vcl::TComboBox>(choice.list).SetText(choice.values.back().control);
      Click(choice.list);
      TakeMessages();  // a padding the mode does not take is said at once
      for (const std::string& control : written)
        EXPECT_TRUE(Text(control).empty() || ShowsTheInputs(control))
            << choice.list << " " << control;
    }
  }
}

// The other tabs keep a result beside an edited input, as they always have.
TEST_F(PageTest, OtherTabsKeepTheirResultsWhileTyping) {
  for (const PageDescription& page : PageDescriptions()) {
    if (EditsClearResults(page)) continue;
    SCOPED_TRACE(page.command);
    for (const std::string& control : WrittenFields(page))
      form_.Controls().Get<vcl::TControl>(control).SetText("kept");
    for (const PageField& field : page.fields) Type(field.control, "0");
    for (const std::string& control : WrittenFields(page)) EXPECT_EQ(Text(control), "kept");
  }
  Type("datades", "0123456789ABCDEF");
  Type("keydes", "133457799BBCDFF1");
  Click("Button8");  // Encrypt
  ASSERT_EQ(Text("resultdes"), "85E813540F0AB405");
  Type("keydes", "133457799BBCDFF0");
  EXPECT_EQ(Text("resultdes"), "85E813540F0AB405");
}

}  // namespace
}  // namespace tobri
