// The request builder on a page of its own making: an option shared by three fields (a key
// given in three components) takes up to three values, one field each in order, each within its
// field's length; standard input is read once, and only where the call allows it. A choice's
// value is found by its name in any case, with or without '-' and '_', or by the window's words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/builtin_layout.h"
#include "cli/request.h"
#include "platform/layout.h"

namespace tobri::cli {
namespace {

const std::vector<PageDescription> kPages = {{
    "ceremony",
    "a key from its components",
    "Tab",
    {{"", {"Combine"}, "Key"}},
    {{"component", "K1", "the first component"},
     {"component", "K2", "the second component"},
     {"component", "K3", "the third component"},
     {"label", "Name", "a name for the key"}},
    {},
    {"K1", "K2", "K3", "Name", "Key"},
}};

const std::vector<vcl::ControlSpec> kLayout = vcl::ParseLayout(
    "edit K1 Tab 0 0 1 1 \"\"\n"
    "edit K2 Tab 0 0 1 1 \"\"\n"
    "memo K3 Tab 0 0 1 1 \"\" maxlength=4\n"
    "edit Name Tab 0 0 1 1 \"\"\n"
    "edit Key Tab 0 0 1 1 \"\"\n");

using Typed = std::map<std::string, std::string>;

struct RequestCase {
  const char* name;
  std::vector<std::string> components;
  bool reads_input;  // "-" is standard input, as on the command line
  Typed typed;       // empty: refused with `error`
  std::string error;
};

void PrintTo(const RequestCase& c, std::ostream* os) {
  *os << c.name;
}

const RequestCase kRequests[] = {
    {"OneValueFillsTheFirstField", {"AA"}, true, {{"K1", "AA"}}, ""},
    {"ValuesGoToTheFieldsInOrder",
     {"AA", "BB", "CC"},
     true,
     {{"K1", "AA"}, {"K2", "BB"}, {"K3", "CC"}},
     ""},
    {"NoMoreValuesThanFields",
     {"AA", "BB", "CC", "DD"},
     true,
     {},
     "--component is given 4 times; it takes at most 3."},
    {"EachValueWithinItsFieldsLength",
     {"AA", "BB", "C\nC"},
     true,
     {{"K1", "AA"}, {"K2", "BB"}, {"K3", "C\nC"}},
     ""},
    {"AMemoCountsALineBreakAsTwo",
     {"AA", "BB", "CC\nC"},
     true,
     {},
     "--component takes at most 4 characters; 5 were given"},
    {"StandardInputLosesItsFinalLineBreak",
     {"AA", "-"},
     true,
     {{"K1", "AA"}, {"K2", "FROM INPUT"}},
     ""},
    {"StandardInputIsReadOnce",
     {"-", "-"},
     true,
     {},
     "standard input can be read once: --component and --component both ask for it"},
    {"WithoutStandardInputADashIsText", {"-", "-"}, false, {{"K1", "-"}, {"K2", "-"}}, ""},
};

class RequestBuilderCases : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestBuilderCases, FieldsTypedOrTheMistake) {
  const RequestCase& c = GetParam();
  const RequestBuilder builder(kPages, kLayout);
  Call call{"ceremony", "", {{"component", c.components}}, {}};
  int reads = 0;
  const ReadInput read_input = [&reads](std::string& piece) {
    piece = reads++ == 0 ? "FROM INPUT\r\n" : "";
    return !piece.empty();
  };
  try {
    const PageRequest request = builder.Build(call, c.reads_input ? read_input : nullptr);
    // A field without a maximum length reads standard input only when the page reads it.
    std::map<std::string, std::string> typed = request.typed;
    if (!request.input_control.empty()) {
      EXPECT_EQ(reads, 0);
      typed[request.input_control] = vcl::ReadAll(request.input);
    }
    EXPECT_EQ(typed, c.typed);
    EXPECT_EQ(request.page, &kPages.front());
    EXPECT_EQ(request.action, &kPages.front().actions.front());
  } catch (const UsageError& e) {
    EXPECT_EQ(e.what(), c.error);
    EXPECT_EQ(reads, 0) << "standard input read for a call that fails";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RequestBuilderCases, ::testing::ValuesIn(kRequests),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RequestBuilder, OptionsOfOneFieldStayApart) {
  const RequestBuilder builder(kPages, kLayout);
  const PageRequest request =
      builder.Build({"ceremony", "", {{"component", {"AA"}}, {"label", {"master"}}}, {}});
  EXPECT_EQ(request.typed, (Typed{{"K1", "AA"}, {"Name", "master"}}));
  EXPECT_THROW(builder.Build({"ceremony", "", {{"label", {"a", "b"}}}, {}}), UsageError);
}

// Choice values as a user may write them: in any case, with or without '-' and '_', or in the
// window's words (a drop-down item, a part of it between '/', a radio button's caption). A word
// that is one value's own name is never taken for another's window word; a word that names two
// values is refused, naming both.
const std::vector<PageDescription> kChoicePages = {{
    "cipher",
    "a cipher from a list",
    "Tab",
    {{"", {"Go"}, "Out"}},
    {},
    {{"family", {{"des", "DES/3DES"}, {"aes", "AES"}}, "the family", "Family"},
     {"digest", {{"sha256", "SHA-256"}, {"sha512-256", "SHA-512/256"}}, "the digest", "Digest"},
     {"mode", {{"cfb8", "CFB-8/CFB"}, {"cfb128", "CFB-128/CFB"}}, "the mode", "Mode"},
     {"padding", {{"pkcs7", "PKCS#7"}, {"iso7816", "ISO 7816-4"}}, "the padding", "Padding"},
     {"width", {{"8", "R8"}, {"16", "R16"}}, "the width"}},
    {"Out"},
}};

const std::vector<vcl::ControlSpec> kChoiceLayout = vcl::ParseLayout(
    "radio R8 Tab 0 0 1 1 \"8 Bits\" checked\n"
    "radio R16 Tab 0 0 1 1 \"16 Bits\"\n"
    "edit Out Tab 0 0 1 1 \"\"\n");

struct ChoiceCase {
  const char* option;
  const char* word;
  const char* value;  // nullptr: refused with `error`
  const char* error;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
  *os << "--" << c.option << " '" << c.word << "'";
}

const ChoiceCase kChoices[] = {
    {"family", "des", "des", ""},
    {"family", "DES", "des", ""},
    {"family", "3des", "des", ""},  // a part of the item
    {"family", "3DES", "des", ""},
    {"family", "DES/3DES", "des", ""},  // the item whole
    {"family", "Aes", "aes", ""},
    {"family", "idea", nullptr, "--family takes des or aes; \"idea\" was given"},
    {"family", "", nullptr, "--family takes des or aes; \"\" was given"},
    {"digest", "sha256", "sha256", ""},
    {"digest", "SHA256", "sha256", ""},
    {"digest", "sha-256", "sha256", ""},
    {"digest", "Sha_256", "sha256", ""},
    {"digest", "SHA-256", "sha256", ""},
    {"digest", "SHA512_256", "sha512-256", ""},
    {"digest", "SHA-512/256", "sha512-256", ""},
    // A size after '/' names nothing by itself: 256 is not SHA-512/256.
    {"digest", "256", nullptr, "--digest takes sha256 or sha512-256; \"256\" was given"},
    {"mode", "cfb-8", "cfb8", ""},
    {"mode", "CFB", nullptr, "--mode: \"CFB\" could be cfb8 or cfb128"},
    {"padding", "PKCS#7", "pkcs7", ""},
    {"padding", "iso 7816-4", "iso7816", ""},
    {"padding", "pkcs", nullptr, "--padding takes pkcs7 or iso7816; \"pkcs\" was given"},
    {"width", "16", "16", ""},
    {"width", "16 bits", "16", ""},  // the radio button's caption
    {"width", "8 Bits", "8", ""},
    {"width", "32", nullptr, "--width takes 8 or 16; \"32\" was given"},
};

// The value a request chose for `option`: its list item or radio button, named as the page names
// the value.
std::string ChosenValue(const PageRequest& request, const PageChoice& choice) {
  for (const PageChoice::Value& value : choice.values) {
    for (const auto& [list, item] : request.list_choices)
      if (list == choice.list && item == value.control) return value.value;
    for (const std::string& radio : request.radio_clicks)
      if (choice.list.empty() && radio == value.control) return value.value;
  }
  return "(none)";
}

class ChoiceWords : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceWords, NameTheirValueOrTheMistake) {
  const ChoiceCase& c = GetParam();
  const RequestBuilder builder(kChoicePages, kChoiceLayout);
  const PageChoice& choice =
      *std::find_if(kChoicePages[0].choices.begin(), kChoicePages[0].choices.end(),
                    [&c](const PageChoice& candidate) { return candidate.option == c.option; });
  try {
    const PageRequest request = builder.Build({"cipher", "", {}, {{c.option, c.word}}});
    EXPECT_NE(c.value, nullptr) << "accepted";
    if (c.value != nullptr) {
      EXPECT_EQ(ChosenValue(request, choice), c.value);
    }
  } catch (const UsageError& e) {
    EXPECT_EQ(c.value, nullptr) << e.what();
    EXPECT_EQ(e.what(), std::string(c.error));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChoiceWords, ::testing::ValuesIn(kChoices));

// On the shipped pages every value is found by its own name, in capitals and by the window's
// words for it: no two values of a choice share a word.
TEST(ChoiceWordsOfThePages, EachValueByItsNameAndTheWindowsWords) {
  const RequestBuilder builder(PageDescriptions(), BuiltinLayout());
  std::map<std::string, std::string> captions;  // radio button -> its caption
  for (const vcl::ControlSpec& spec : BuiltinLayout()) captions[spec.name] = spec.text;
  for (const PageDescription& page : PageDescriptions()) {
    for (const PageChoice& choice : page.choices) {
      for (const PageChoice::Value& value : choice.values) {
        std::string upper = value.value;
        for (char& letter : upper) letter = static_cast<char>(std::toupper(letter));
        const std::string window = choice.list.empty() ? captions[value.control] : value.control;
        for (const std::string& word : {value.value, upper, window}) {
          SCOPED_TRACE(page.command + " --" + choice.option + " '" + word + "'");
          try {
            const PageRequest request = builder.Build(
                {page.command, page.actions.front().word, {}, {{choice.option, word}}});
            EXPECT_EQ(ChosenValue(request, choice), value.value);
          } catch (const UsageError& e) {
            ADD_FAILURE() << e.what();
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace tobri::cli
