// Blanks in digit fields are forgiven alike on every page that reads PANs, PINs and other digits:
// a press with "4012 3456 7890 9" shows what it shows with "4012345678909", as hex fields forgive
// blanks between their digits.
#include <string>
#include <vector>

#include "tests/app/page_fixture.h"

namespace tobri {
namespace {

constexpr char kKey[] = "0123456789ABCDEFFEDCBA9876543210";

struct Field {
  const char* control;
  const char* typed;  // with blanks
};

struct BlanksCase {
  const char* name;
  std::vector<Field> choices;  // drop-down lists, set as they are
  std::vector<Field> fields;
  const char* button;
  const char* result;
};

const BlanksCase kCases[] = {
    {"PinEncodePinAndPan",
     {{"pinformat", "ISO 0"}},
     {{"pinpin", "12 34"}, {"pinpan", "4012 3456 7890 9"}, {"pinfill", ""}},
     "ButtonPinEncode",
     "pinblock"},
    {"PinEncodeFill",
     {{"pinformat", "ISO 3"}},
     {{"pinpin", "1234"}, {"pinpan", "4012345678909"}, {"pinfill", "ABCD EFAB CD"}},
     "ButtonPinEncode",
     "pinblock"},
    {"PinDecodePan",
     {},
     {{"pinblock", "041274EDCBA9876F"}, {"pinpan", "\t4012 3456\n7890 9 "}},
     "ButtonPinDecode",
     "pinpin"},
    {"PinEncryptPinAndPan",
     {{"pinformat", "ISO 0"}},
     {{"pinpin", "1 2 3 4"}, {"pinpan", "4012 3456 7890 9"}, {"pinfill", ""}, {"pinkey", kKey}},
     "ButtonPinEncrypt",
     "pinencrypted"},
    {"CardPvv",
     {},
     {{"cardpvk", kKey},
      {"cardpvki", " 1 "},
      {"cardpin", "12 34"},
      {"cardpan", "4012 3456 7890 9"}},
     "ButtonCardPvv",
     "cardpvv"},
    {"CardOffset",
     {},
     {{"cardpvk", kKey},
      {"cardtable", "0123 4567 8901 2345"},
      {"cardvalidation", "1234567890123456"},
      {"cardpin", "12 34"}},
     "ButtonCardOffset",
     "cardoffset"},
    {"CardPinFromOffset",
     {},
     {{"cardpvk", kKey},
      {"cardtable", "0123 4567 8901 2345"},
      {"cardvalidation", "1234567890123456"},
      {"cardoffset", "43 21"}},
     "ButtonCardPin",
     "cardpin"},
    {"CardCvv",
     {{"cardkind", "CVV"}},
     {{"cardcvk", kKey},
      {"cardpan", "4123 4567 8901 2345"},
      {"cardexpiry", "87 01"},
      {"cardservice", "1 01"}},
     "ButtonCardCvv",
     "cardcvv"},
    {"CardLuhnDigit", {}, {{"cardnumber", "4012 3456 7890"}}, "ButtonCardLuhnDigit", "cardcheck"},
    {"CardLuhnCheck", {}, {{"cardnumber", "4012 3456 7890 9"}}, "ButtonCardLuhnCheck", "cardcheck"},
    {"EmvMasterKey",
     {{"emvoption", "option A"}},
     {{"emvimk", kKey}, {"emvpan", "5413 3300 8900 0000"}, {"emvpsn", "0 1"}},
     "ButtonEmvMasterKey",
     "emvmasterkey"},
};

std::string WithoutBlanks(const std::string& text) {
  std::string kept;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') kept += c;
  return kept;
}

class DigitBlanks : public PageTest, public ::testing::WithParamInterface<BlanksCase> {
 protected:
  // Types every field (without its blanks when asked), presses, and gives what the press wrote.
  std::string Press(bool blanks) {
    const BlanksCase& c = GetParam();
    for (const Field& choice : c.choices)
      form_.Controls().Get<vcl::TComboBox>(choice.control).SetText(choice.typed);
    Type(c.result, "");
    for (const Field& field : c.fields)
      Type(field.control, blanks ? field.typed : WithoutBlanks(field.typed));
    Click(c.button);
    ExpectMessage("");
    return Text(c.result);
  }
};

TEST_P(DigitBlanks, AreForgiven) {
  const std::string without = Press(false);
  ASSERT_FALSE(without.empty());
  EXPECT_EQ(Press(true), without);
}

INSTANTIATE_TEST_SUITE_P(EveryPage, DigitBlanks, ::testing::ValuesIn(kCases), CaseName<BlanksCase>);

}  // namespace
}  // namespace tobri
