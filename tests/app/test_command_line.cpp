// The copied command line of a page: shell quoting, the button it presses, and how each field's
// text reaches it. The line's effect through a real shell and tobri-cli is checked in the CLI
// tests; these cases pin the exact words.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/command_line.h"
#include "tests/app/page_fixture.h"

namespace tobri {
namespace {

TEST(ShellQuoted, LeavesPlainWordsAndQuotesTheRest) {
  struct Case {
    const char* word;
    const char* quoted;
  };
  for (const Case& c : {
           Case{"0123456789ABCDEF", "0123456789ABCDEF"},
           Case{"a-b_c.d/e:f@g%h+i,j", "a-b_c.d/e:f@g%h+i,j"},
           Case{"", "''"},
           Case{"01 23", "'01 23'"},
           Case{"it's", "'it'\\''s'"},
           Case{"'", "''\\'''"},
           Case{"$HOME", "'$HOME'"},
           Case{"a\\b", "'a\\b'"},
           Case{"a\nb", "'a\nb'"},
           Case{"*", "'*'"},
           Case{"~x", "'~x'"},
           Case{"x=1", "'x=1'"},
           Case{"caf\xC3\xA9", "'caf\xC3\xA9'"},
       }) {
    EXPECT_EQ(ShellQuoted(c.word), c.quoted) << c.word;
  }
}

class CommandLineTest : public PageTest {
 protected:
  const PageDescription& Page(const std::string& command) {
    const auto& pages = PageDescriptions();
    auto page = std::find_if(pages.begin(), pages.end(),
                             [&](const PageDescription& p) { return p.command == command; });
    EXPECT_NE(page, pages.end()) << command;
    return *page;
  }
  std::string Line(const std::string& command, const std::string& last_click,
                   const std::vector<vcl::ControlSpec>& layout = BuiltinLayout()) {
    const PageDescription& page = Page(command);
    return CommandLineOf(page, ActionToCopy(page, form_.Controls(), last_click), form_.Controls(),
                         layout);
  }
};

TEST_F(CommandLineTest, NamesTheButtonPressedAndEveryFieldAndChoice) {
  Type("data3des", "01 23 45 67 89 AB CD EF");
  Type("key3des", "0123456789ABCDEFFEDCBA9876543210");
  Click("RadioButton3");
  EXPECT_EQ(Line("3des", "Button19"),
            "tobri-cli 3des decrypt --data '01 23 45 67 89 AB CD EF'"
            " --key 0123456789ABCDEFFEDCBA9876543210 --blocks 1");
  // Nothing pressed yet: the first button.
  EXPECT_EQ(Line("3des", "").substr(0, 25), "tobri-cli 3des encrypt --");
}

// A page whose radio buttons pick the operation copies the one selected, pressed or not.
TEST_F(CommandLineTest, TakesTheOperationTheRadioButtonsSelect) {
  Type("Memo7", "0F");
  Type("Memo8", "F0");
  Click("RadioButton5");  // A OR B
  EXPECT_EQ(Line("bitwise", "Button11"), "tobri-cli bitwise or --a 0F --b F0");
  EXPECT_EQ(Line("bitwise", ""), "tobri-cli bitwise or --a 0F --b F0");
}

TEST_F(CommandLineTest, GivesTheTextsAsTobriCliTakesThem) {
  struct Case {
    const char* typed;  // into the memo A of the bitwise page (Latin-1, CR LF)
    const char* argument;
  };
  for (const Case& c : {
           Case{"00\r\n11", "--a '00\n11'"},
           Case{"\xE9\xFF", "--a '\xC3\xA9\xC3\xBF'"},
           Case{"-12", "--a=-12"},
           Case{"-x y", "--a='-x y'"},
           Case{"", "--a ''"},
       }) {
    Type("Memo7", c.typed);
    EXPECT_NE(Line("bitwise", "").find(std::string(" ") + c.argument + " --b"), std::string::npos)
        << Line("bitwise", "");
  }
  // A field that is a lone dash would read standard input: it comes from there.
  Type("Memo7", "-");
  EXPECT_EQ(Line("bitwise", "").substr(0, 50),
            "printf '%s' - | tobri-cli bitwise xor --a - --b ''");
}

// A choice made in a drop-down list: the value whose item the list shows.
TEST_F(CommandLineTest, NamesTheItemsOfDropDownLists) {
  Type("convertdata", "h\xC3\xA9 it's");
  form_.Controls().Get<vcl::TComboBox>("convertfrom").SetText("text");
  Click("convertfrom");
  form_.Controls().Get<vcl::TComboBox>("convertto").SetText("Base64");
  Click("convertto");
  EXPECT_EQ(Line("convert", ""),
            "tobri-cli convert --data 'h\xC3\xA9 it'\\''s' --from text --to base64");
}

// The MAC page disables the lists its algorithm does not read; the line leaves their options out.
TEST_F(CommandLineTest, LeavesOutTheListsThePageDisabled) {
  Type("mackey", "00112233");
  Type("macdata", "61");
  const std::pair<const char*, const char*> cases[] = {
      {"CBC-MAC", " --algorithm cbc-mac --cipher aes --padding 1 --data-format hex"},
      {"retail MAC", " --algorithm retail --padding 1 --data-format hex"},
      {"CMAC", " --algorithm cmac --cipher aes --data-format hex"},
      {"HMAC", " --algorithm hmac --hash sha256 --data-format hex"},
  };
  for (const auto& [algorithm, choices] : cases) {
    form_.Controls().Get<vcl::TComboBox>("macalgorithm").SetText(algorithm);
    Click("macalgorithm");
    EXPECT_EQ(Line("mac", "ButtonMacCompute"),
              std::string("tobri-cli mac --key 00112233 --length '' --data 61 --mac ''") + choices);
  }
}

// A field marked utf8 in the layout holds UTF-8 already.
TEST_F(CommandLineTest, KeepsTheTextOfAUtf8FieldAsItIs) {
  std::vector<vcl::ControlSpec> layout = BuiltinLayout();
  for (vcl::ControlSpec& spec : layout)
    if (spec.name == "Memo7") spec.options["utf8"] = "";
  Type("Memo7", "caf\xC3\xA9");
  EXPECT_NE(Line("bitwise", "", layout).find("--a 'caf\xC3\xA9'"), std::string::npos);
  EXPECT_NE(Line("bitwise", "").find("--a 'caf\xC3\x83\xC2\xA9'"), std::string::npos);
}

// Without secrets, each key, component, PIN and clear PIN block that is not empty is a shell
// variable named after its option; the other fields read as they do.
TEST_F(CommandLineTest, WritesSecretsAsShellVariablesNamedAfterTheirOptions) {
  struct Case {
    const char* command;
    const char* click;
    std::vector<std::pair<const char*, const char*>> typed;
    const char* part;  // of the line without secrets
  };
  const Case cases[] = {
      {"des",
       "Button9",
       {{"datades", "0123456789ABCDEF"}, {"keydes", "133457799BBCDFF1"}},
       "tobri-cli des decrypt --data 0123456789ABCDEF --key \"$KEY\""},
      // An option the page has more than once is numbered; an empty component holds nothing.
      {"keys",
       "ButtonKeysCombine",
       {{"keyscomp1", "0123"}, {"keyscomp2", "4567"}},
       " --key '' --length '' --component \"$COMPONENT_1\" --component \"$COMPONENT_2\" "
       "--component '' "},
      {"card",
       "ButtonCardPvv",
       {{"cardpvk", "0123456789ABCDEFFEDCBA9876543210"}, {"cardpin", "1234"}, {"cardpvki", "1"}},
       "tobri-cli card pvv --pvk \"$PVK\" --pvki 1 --pin \"$PIN\" --offset ''"},
      // A secret that starts with a dash would read as an option: joined by "=".
      {"pin",
       "ButtonPinEncrypt",
       {{"pinpin", "-1234"}, {"pinkey", "00"}, {"pinblock", "0412AC"}},
       "tobri-cli pin encrypt --pin=\"$PIN\" --pan '' --fill '' --key \"$KEY\" --pin-block "
       "\"$PIN_BLOCK\" --encrypted-pin-block ''"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    for (const auto& [control, text] : c.typed) Type(control, text);
    const PageDescription& page = Page(c.command);
    const PageAction& action = ActionToCopy(page, form_.Controls(), c.click);
    const std::string line =
        CommandLineOf(page, action, form_.Controls(), BuiltinLayout(), {}, Secrets::kAsVariables);
    EXPECT_NE(line.find(c.part), std::string::npos) << line;
    for (const PageField& field : page.fields) {
      const std::string text = form_.Controls().Get<vcl::TControl>(field.control).Text();
      if (!field.secret || text.size() <= 2) continue;  // short texts match other words
      EXPECT_EQ(line.find(text), std::string::npos) << line;
    }
  }
}

// Every field that holds a key, a component, a PIN or a clear PIN block is marked secret, on
// every page, so that a new page's key field cannot be left out; an encrypted block is not.
TEST(PageFields, KeysComponentsAndPinsAreSecret) {
  const std::set<std::string> secret_options = {"bdk", "imk",       "kbpk", "pvk",
                                                "cvk", "component", "pin",  "pin-block"};
  for (const PageDescription& page : PageDescriptions())
    for (const PageField& field : page.fields) {
      const bool key =
          field.option.size() >= 3 && field.option.compare(field.option.size() - 3, 3, "key") == 0;
      // The RSA page's exponent is the private one when it decrypts.
      const bool rsa_exponent = page.command == "rsa" && field.option == "e";
      EXPECT_EQ(field.secret, key || secret_options.count(field.option) != 0 || rsa_exponent)
          << page.command << " --" << field.option;
    }
}

// What the last press derived is left out while its field shows it; what it drew is given while
// its field is empty.
TEST_F(CommandLineTest, LeavesOutWhatThePressDerivedAndGivesWhatItDrew) {
  const PageDescription& page = Page("pin");
  const PageAction& action = ActionToCopy(page, form_.Controls(), "ButtonPinEncrypt");
  PressRecord last_press;
  last_press.derived["pinkey"] = "00112233";
  last_press.drawn["pinfill"] = "A1B2";
  auto line = [&] {
    return CommandLineOf(page, action, form_.Controls(), BuiltinLayout(), last_press);
  };
  Type("pinkey", "00112233");
  EXPECT_EQ(line().substr(0, 55), "tobri-cli pin encrypt --pin '' --pan '' --fill A1B2 --p");
  // Typed over, they are the user's.
  Type("pinkey", "44");
  Type("pinfill", "C3");
  EXPECT_EQ(line().substr(0, 64),
            "tobri-cli pin encrypt --pin '' --pan '' --fill C3 --key 44 --pin");
}

TEST_F(CommandLineTest, RecorderCopiesTheLastButtonPressedOnThePageBehindATab) {
  CommandLineRecorder recorder(form_.Controls(), BuiltinLayout());
  Type("datades", "0123456789ABCDEF");
  Type("keydes", "133457799BBCDFF1");
  EXPECT_EQ(recorder.CommandLineOfTab("TabSheet7"),
            "tobri-cli des encrypt --data 0123456789ABCDEF --key 133457799BBCDFF1");
  recorder.NoteClick("Button9");
  EXPECT_EQ(recorder.CommandLineOfTab("TabSheet7").substr(0, 21), "tobri-cli des decrypt");
  recorder.NoteClick("Button11");  // a press on another page changes nothing here
  EXPECT_EQ(recorder.CommandLineOfTab("TabSheet7").substr(0, 21), "tobri-cli des decrypt");
  EXPECT_EQ(recorder.CommandLineOfTab("TabSheet8"), "");  // Home: no page of its own
}

}  // namespace
}  // namespace tobri
