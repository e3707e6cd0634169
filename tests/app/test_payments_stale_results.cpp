// No stale result on the Payments pages: typing into an input or choosing another item of a list
// empties the fields the page wrote from the earlier inputs (and the labels that tell of them),
// inputs the press wrote included, keeps every other input as it stands, and the next press works
// as before. A refused press empties them too. (The sweep over every input and list of
// these pages is with the Workbench's, in test_workbench_stale_results.cpp.)
#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/page_description.h"
#include "tests/app/page_fixture.h"
#include "tests/payments/cvn_cases.h"

namespace tobri {
namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

struct StaleCase {
  const char* name;
  const char* command;                       // the page
  Texts choices;                             // list and item, chosen before the good press
  Texts inputs;                              // typed before the good press
  const char* button;                        // the good press
  std::vector<std::string> results;          // the fields and labels it writes, each with a text
  std::vector<std::string> labels;           // labels that go with the written fields
  std::pair<std::string, std::string> list;  // a list and another of its items; none for TLV
  Texts refused;  // written by the program before a second press, which is refused
  // Inputs whose edit keeps the inputs the press wrote (a PIN decrypted under one key and format
  // is encrypted under the next).
  std::vector<std::string> keeps = {};
};

constexpr char kPinTdesKey[] = "E8DD93B8AF13999C7644C0FE11F5D2A7", kPinPan[] = "4451234567890129";
constexpr char kPvk[] = "0123456789ABCDEFFEDCBA9876543210";
const std::vector<std::string> kKeyBlockLabels = {"LabelKbVersionIs",    "LabelKbUsageIs",
                                                  "LabelKbAlgorithmIs",  "LabelKbModeIs",
                                                  "LabelKbKeyVersionIs", "LabelKbExportIs"};
constexpr char kArqcData[] =
    "0000000040000000000000000124800004800001241911050152BF45851800001C06011203A0B800";

const StaleCase kCases[] = {
    {"pin encrypt",
     "pin",
     {{"pinformat", "ISO 0"}},
     {{"pinpin", "123456"}, {"pinpan", kPinPan}, {"pinkey", kPinTdesKey}},
     "ButtonPinEncrypt",
     {"pinfield", "pinpanfield", "pinblock", "pinencrypted", "pinkeykind"},
     {"pinkeykind"},
     {"pinformat", "ISO 3"},
     {{"pinkey", "0123456789ABCDEF"}}},
    {"pin decrypt",
     "pin",
     {{"pinformat", "ISO 1"}},
     {{"pinkey", kPinTdesKey}, {"pinencrypted", "ABC5E23474210DAC"}, {"pinpan", kPinPan}},
     "ButtonPinDecrypt",
     {"pinpin", "pinblock", "pinkeykind"},
     {"pinkeykind"},
     {"pinformat", "ISO 4"},
     {{"pinencrypted", "ABC5E234"}},
     {"pinkey", "pinformat"}},
    {"pin translate",
     "pin",
     {{"pintoformat", "ISO 0"}},
     {{"pinkey", kPinTdesKey},
      {"pinencrypted", "ABC5E23474210DAC"},
      {"pinpan", kPinPan},
      {"pintokey", "0123456789ABCDEFFEDCBA9876543210"}},
     "ButtonPinTranslate",
     {"pinblock", "pintoblock", "pintranslated", "pinkeykind", "pintokeykind"},
     {"pinkeykind", "pintokeykind"},
     {"pintoformat", "ISO 3"},
     {{"pintokey", "0123456789ABCDEF"}},
     {"pintokey", "pintoformat"}},
    {"card cvc3",
     "card",
     {{"cardtrack", "Track 2"}},
     {{"cardimk", "01234567899876543210012345678998"},
      {"cardpan", "5123456789012345"},
      {"cardpsn", "00"},
      {"cardtrackdata", "5123456789012345D35121010000000000000F"},
      {"cardatc", "005E"},
      {"cardun", "00000899"}},
     "ButtonCardCvc3",
     {"cardicckey", "cardivcvc3", "cardcvc3binary", "cardcvc3"},
     {},
     {"cardtrack", "Track 1"},
     {{"cardun", "0899"}},
     {"cardtrackdata", "cardatc", "cardun", "cardtrack"}},
    {"card pvv",
     "card",
     {},
     {{"cardpvk", kPvk}, {"cardpvki", "1"}, {"cardpin", "4524"}, {"cardpan", "1122334455667788"}},
     "ButtonCardPvv",
     {"cardpvv"},
     {},
     {"cardkind", "CVV2"},
     {{"cardpvki", "7"}}},
    {"card ibm offset",
     "card",
     {},
     {{"cardpvk", kPvk},
      {"cardtable", "1234567890123456"},
      {"cardvalidation", "1122334455667788"},
      {"cardpin", "4524"}},
     "ButtonCardOffset",
     {"cardoffset", "cardnatural"},
     {},
     {"cardkind", "iCVV"},
     {{"cardtable", "123456789012345"}}},
    {"card cvv",
     "card",
     {{"cardkind", "CVV"}},
     {{"cardcvk", "99999999999999998888888888888888"},
      {"cardpan", "2222222222222222"},
      {"cardexpiry", "3333"},
      {"cardservice", "111"}},
     "ButtonCardCvv",
     {"cardcvv"},
     {},
     {"cardkind", "iCVV"},
     {{"cardservice", "11"}}},
    {"key block unwrap",
     "keyblock",
     {},
     {{"kbkbpk", "DD7515F2BFC17F85CE48F3CA25CB21F6"},
      {"kbblock",
       "B0080P0TE00E000094B420079CC80BA3461F86FE26EFC4A3B8E4FA4C5F5341176EED7B727B8A248E"}},
     "ButtonKbUnwrap",
     {"kbkey", "kbkcv", "kbversion", "kbusage", "kbalgorithm", "kbmode", "kbkeyversion", "kbexport",
      "LabelKbVersionIs", "LabelKbUsageIs", "LabelKbAlgorithmIs", "LabelKbModeIs",
      "LabelKbKeyVersionIs", "LabelKbExportIs"},
     kKeyBlockLabels,
     {"kbobfuscate", "yes (pad to the longest key)"},
     {{"kbkbpk", "DD7515F2BFC17F85"}}},
    {"emv arqc",
     "emv",
     {{"emvoption", "option B"}},
     {{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
      {"emvpan", "000000000000000005"},
      {"emvpsn", "23"},
      {"emvatc", "001C"},
      {"emvdata", kArqcData}},
     "ButtonEmvArqc",
     {"emvoptionused", "emvdiversificationdata", "emvmasterkey", "emvsessionkey", "emvpadded",
      "emvarqc"},
     {},
     {"emvpadding", "method 1 (zeros)"},
     {{"emvatc", "001"}}},
    {"emv arpc",
     "emv",
     {{"emvarpcmethod", "method 1"}},
     {{"emvsessionkey", "946DC1A8C78A624519BC4645CB073737"},
      {"emvarqc", "19C1FBC83EBDC0D5"},
      {"emvarc", "0000"}},
     "ButtonEmvArpc",
     {"emvpadded", "emvarpc"},
     {},
     {"emvarpcmethod", "method 2"},
     {{"emvarc", "00"}}},
    {"emv verify-arqc",
     "emv",
     {{"emvoption", "option B"}},
     {{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
      {"emvpan", "000000000000000005"},
      {"emvpsn", "23"},
      {"emvatc", "001C"},
      {"emvdata", kArqcData},
      {"emvcardarqc", "8CAD6F2489C640B1"}},
     "ButtonEmvVerifyArqc",
     {"emvoptionused", "emvdiversificationdata", "emvmasterkey", "emvsessionkey", "emvpadded",
      "emvarqc", "emvverdict"},
     {},
     {"emvpadding", "method 1 (zeros)"},
     {{"emvcardarqc", "8CAD"}},
     // The keys and ARQC are the ARQC's: the card's ARQC is no input of them.
     {"emvcardarqc"}},
    {"emv find-arqc",
     "emv",
     {},
     {{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
      {"emvpan", "000000000000000005"},
      {"emvpsn", "23"},
      {"emvatc", "001C"},
      {"emvun", "52BF4585"},
      {"emvdata", kArqcData},
      {"emvcardarqc", "8CAD6F2489C640B1"}},
     "ButtonEmvFindArqc",
     {"emvmatches", "emvtried"},
     {},
     {"emvoption", "option B"},
     {{"emvun", "52BF45"}}},
    {"emv cvn",
     "emv",
     {{"emvcvn", "Mastercard CVN 16"}},
     {{"emvimk", testing::kImkHex},
      {"emvpan", testing::kPan},
      {"emvpsn", "00"},
      {"emvtlv", testing::kMastercardElements +
                     testing::Tlv("9F10", "0110A00003220000000000000000000000FF")}},
     "ButtonEmvCvn",
     {"emvoptionused", "emvdiversificationdata", "emvmasterkey", "emvsessionkey",
      "emvcryptogramdata", "emvpadded", "emvarqc", "emviad"},
     {},
     {"emvcvn", "Mastercard CVN 20"},
     {{"emvtlv", "9C0101"}}},
    {"tlv decode",
     "tlv",
     {},
     {{"tlvdata", "9F02060000000001009C0100"}},
     "ButtonTlvDecode",
     {"tlvdecoded"},
     {},
     {},
     {{"tlvdata", "9F0206000000"}}},
};

void PrintTo(const StaleCase& c, std::ostream* out) {
  *out << c.name;
}

const PageDescription& PageOf(const std::string& command) {
  for (const PageDescription& page : PageDescriptions())
    if (page.command == command) return page;
  ADD_FAILURE() << "no page " << command;
  return PageDescriptions().front();
}

class PaymentsStaleResults : public PageTest, public ::testing::WithParamInterface<StaleCase> {
 protected:
  const PageDescription& Page() { return PageOf(GetParam().command); }

  // Chooses an item as the window delivers a user's choice: the list shows it, then its click.
  void Choose(const std::string& list, const std::string& item) {
    form_.Controls().Get<vcl::TComboBox>(list).SetText(item);
    ASSERT_EQ(Text(list), item);
    Click(list);
  }

  // Presses the case's button on its good inputs: no message, and each result has a text.
  void PressGood() {
    for (const auto& [list, item] : GetParam().choices) Choose(list, item);
    for (const auto& [field, text] : GetParam().inputs) Type(field, text);
    Click(GetParam().button);
    ExpectMessage("");
    for (const std::string& result : GetParam().results) ASSERT_NE(Text(result), "") << result;
  }

  std::map<std::string, std::string> TextsOf(const std::vector<std::string>& controls) {
    std::map<std::string, std::string> texts;
    for (const std::string& control : controls) texts[control] = Text(control);
    return texts;
  }
  std::map<std::string, std::string> Results() { return TextsOf(GetParam().results); }
  std::map<std::string, std::string> Inputs() {
    std::vector<std::string> fields;
    for (const PageField& field : Page().fields) fields.push_back(field.control);
    return TextsOf(fields);
  }

  // The inputs as they were before an edit of `edited`: those the press wrote are emptied, but
  // the edited one.
  std::map<std::string, std::string> InputsAfterAnEdit(std::map<std::string, std::string> inputs,
                                                       const std::string& edited) {
    const std::vector<std::string>& keeps = GetParam().keeps;
    if (std::find(keeps.begin(), keeps.end(), edited) != keeps.end()) return inputs;
    for (const std::string& result : GetParam().results)
      if (inputs.count(result) != 0 && result != edited) inputs[result] = "";
    return inputs;
  }

  // Every field the page writes, and the labels beside them, are empty.
  void ExpectNoResult() {
    std::vector<std::string> emptied = WrittenFields(Page());
    emptied.insert(emptied.end(), GetParam().labels.begin(), GetParam().labels.end());
    for (const std::string& control : emptied) EXPECT_EQ(Text(control), "") << control;
  }

  // The next press on the good inputs shows what the first one did.
  void ExpectPressAgain(const std::map<std::string, std::string>& results) {
    Click(GetParam().button);
    ExpectMessage("");
    EXPECT_EQ(Results(), results);
  }
};

TEST_P(PaymentsStaleResults, TypingIntoAnInputEmptiesTheResults) {
  for (const auto& [field, text] : GetParam().inputs) {
    SCOPED_TRACE(field);
    PressGood();
    const std::map<std::string, std::string> results = Results();
    std::map<std::string, std::string> inputs = InputsAfterAnEdit(Inputs(), field);
    Type(field, text + "0");
    ExpectNoResult();
    inputs[field] = text + "0";  // the field typed in keeps its text
    EXPECT_EQ(Inputs(), inputs);
    Type(field, text);
    ExpectPressAgain(results);
  }
}

TEST_P(PaymentsStaleResults, ChangingAListEmptiesTheResults) {
  const auto& [list, item] = GetParam().list;
  if (list.empty()) return;  // a page without lists
  PressGood();
  const std::map<std::string, std::string> results = Results(),
                                           inputs = InputsAfterAnEdit(Inputs(), list);
  const std::string chosen = Text(list);
  ASSERT_NE(chosen, item);
  Choose(list, item);
  ExpectMessage("");
  ExpectNoResult();
  EXPECT_EQ(Inputs(), inputs);
  Choose(list, chosen);
  ExpectPressAgain(results);
}

TEST_P(PaymentsStaleResults, ARefusedPressLeavesNoResult) {
  PressGood();
  // Written by the program, not typed: the refusal, not the edit, must empty the fields.
  for (const auto& [field, text] : GetParam().refused)
    form_.Controls().Get<vcl::TControl>(field).SetText(text);
  Click(GetParam().button);
  EXPECT_EQ(TakeMessages().size(), 1u);
  ExpectNoResult();
}

INSTANTIATE_TEST_SUITE_P(Cases, PaymentsStaleResults, ::testing::ValuesIn(kCases),
                         CaseName<StaleCase>);

}  // namespace
}  // namespace tobri
