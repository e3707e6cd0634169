// The window's "Copy as command" line, pasted into a shell: on every page, after a press on
// fields of every kind of text (hex as pasted, line breaks, Latin-1, and what a shell would
// misread unquoted), tobri-cli shows the same fields and message as the page pressed again.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/builtin_layout.h"
#include "app/command_line.h"
#include "app/form.h"
#include "platform/memory/memory_form.h"
#include "tests/cli/cli_runner.h"
#include "tools/latin1.h"

namespace tobri {
namespace {

// Field texts as the page holds them (Latin-1, CR LF in memos). Neighbours go to neighbouring
// fields, so that the first ones give the cipher pages blocks and keys of the right lengths.
const std::vector<std::string> kTexts = {
    "0123456789ABCDEF",
    "133457799BBCDFF1",
    "01 23 45 67 89 ab cd ef fe dc ba 98 76 54 32 10",
    "FEDCBA9876543210",
    "00112233\r\n44556677\r\n8899AABBCCDDEEFF",
    "FEDCBA98765432100123456789ABCDEF",
    "C5A3F1E7",
    "3",
    "it's \"quoted\" $HOME `id` $(id) \\ back\\slash",
    "-",
    "-12 ab",
    "--help",
    "",
    "caf\xE9 \xFF *?[a] ~ #x; & | > < !",
    "   ",
    "0123456789ABCDEFFEDCBA98765432100123456789ABCDEF",
};

// Fields that show a measurement, not a result: the RSA page's time taken, which differs from
// one press to the next.
const std::set<std::string> kMeasured = {"time"};

bool IsUtf8(const std::string& control) {
  for (const vcl::ControlSpec& spec : BuiltinLayout())
    if (spec.name == control) return spec.Has("utf8");
  return false;
}

// The message types of --json: a notice informs, an exception is an error.
const std::map<vcl::RecordedMessage::Kind, std::string> kMessageTypes = {
    {vcl::RecordedMessage::kPlain, "plain"},
    {vcl::RecordedMessage::kInformation, "information"},
    {vcl::RecordedMessage::kNotice, "information"},
    {vcl::RecordedMessage::kError, "error"},
    {vcl::RecordedMessage::kException, "error"},
};

std::map<std::string, std::string> ChosenValues(const PageDescription& page,
                                                const vcl::ControlSet& controls);

// What tobri-cli --json prints for the page as it stands: its shown fields by name (an array
// for a name that several fields share), its choices and first message.
nlohmann::json PageJson(const PageDescription& page, vcl::MemoryForm& form,
                        const vcl::MemoryDialogs& dialogs) {
  std::map<std::string, std::vector<std::string>> texts;
  for (const PageShown& shown : page.shown) {
    const std::string text = form.Controls().Get<vcl::TControl>(shown.control).Text();
    texts[ShownName(page, shown)].push_back(IsUtf8(shown.control) ? text : Latin1ToUtf8(text));
  }
  nlohmann::json json;
  json["fields"] = nlohmann::json::object();
  for (const auto& [name, values] : texts) {
    if (kMeasured.count(name) != 0) continue;
    json["fields"][name] = values.size() == 1 ? nlohmann::json(values[0]) : nlohmann::json(values);
  }
  json["choices"] = ChosenValues(page, form.Controls());
  json["message"] = nullptr;
  if (!dialogs.Messages().empty()) {
    const vcl::RecordedMessage& message = dialogs.Messages().front();
    json["message"] = {{"text", Latin1ToUtf8(message.text)},
                       {"type", kMessageTypes.at(message.kind)}};
  }
  return json;
}

// Each choice's value as the page shows it: the checked radio button's, or the list's item's.
std::map<std::string, std::string> ChosenValues(const PageDescription& page,
                                                const vcl::ControlSet& controls) {
  std::map<std::string, std::string> chosen;
  for (const PageChoice& choice : page.choices)
    for (const PageChoice::Value& value : choice.values) {
      if (IsChosen(controls, choice, value)) chosen[choice.option] = value.value;
    }
  return chosen;
}

// The built tobri-cli's folder first on the path, so that the line runs as a user pastes it;
// `variables` are set for it ("KEY=0011 ").
CliResult PasteAsIs(const std::string& line, const std::string& variables = "") {
  std::string cli = kTobriCli;
  std::string command =
      variables + "PATH=" + ShellQuoted(cli.substr(0, cli.rfind('/'))) + ":\"$PATH\" sh -c ";
  command += ShellQuoted(line);
  return RunShell(command);
}

CliResult Paste(const std::string& line) {
  return PasteAsIs(line + " --json");
}

TEST(CopyAsCommand, PastedLineGivesThePagesFieldsAndMessageOnEveryPage) {
  for (const PageDescription& page : PageDescriptions()) {
    const size_t runs = std::max(kTexts.size(), page.actions.size());
    for (size_t run = 0; run < runs; ++run) {
      const PageAction& action = page.actions[run % page.actions.size()];
      vcl::MemoryDialogs dialogs;
      vcl::MemoryForm form{BuiltinLayout()};
      TForm1 form1(form.Controls(), dialogs);
      CommandLineRecorder recorder(form.Controls(), BuiltinLayout(), &form1);
      for (size_t i = 0; i < page.fields.size(); ++i) {
        // What the window's UTF-8 fields hold for the same characters. Standard input ("-") is
        // read once: a page with more fields than texts gives it to one field only.
        const std::string& cycled = kTexts[(run + i) % kTexts.size()];
        const std::string text = i >= kTexts.size() && cycled == "-" ? "" : cycled;
        form.Type(page.fields[i].control,
                  IsUtf8(page.fields[i].control) ? Latin1ToUtf8(text) : text);
      }
      for (size_t c = 0; c < page.choices.size(); ++c) {
        const PageChoice& choice = page.choices[c];
        const std::string& control = choice.values[(run + c + 1) % choice.values.size()].control;
        if (!choice.list.empty()) form.Controls().Get<vcl::TComboBox>(choice.list).SetText(control);
        const std::string& clicked = choice.list.empty() ? control : choice.list;
        recorder.NoteClick(clicked);
        form1.Click(clicked);
      }
      for (const std::string& click : action.clicks) {
        recorder.NoteClick(click);
        form1.Click(click);
      }
      const std::string line = recorder.CommandLineOfTab(page.tab);
      SCOPED_TRACE(page.command + ", run " + std::to_string(run) + ": " + line);
      ASSERT_EQ(&ActionToCopy(page, form.Controls(), action.clicks.back()), &action);

      // The handlers may have cleaned the fields: the line holds them as they are now, and
      // pressing again on them is what the pasted line must give.
      dialogs.Clear();
      for (const std::string& click : action.clicks) form1.Click(click);
      CliResult pasted = Paste(line);
      // Choices the page refuses together are a usage error on the command line, in the
      // sentence the page shows.
      const std::string clash = page.check_choices == nullptr
                                    ? ""
                                    : page.check_choices(ChosenValues(page, form.Controls()));
      if (!clash.empty()) {
        EXPECT_EQ(pasted.exit_code, 2);
        EXPECT_NE(pasted.err.find(clash), std::string::npos) << pasted.err;
        ASSERT_FALSE(dialogs.Messages().empty());
        EXPECT_EQ(dialogs.Messages().front().text, clash);
        continue;
      }
      ASSERT_NE(pasted.exit_code, 2) << pasted.err;
      nlohmann::json got = nlohmann::json::parse(pasted.out, nullptr, false);
      ASSERT_FALSE(got.is_discarded()) << pasted.out;
      for (const std::string& name : kMeasured) got["fields"].erase(name);
      nlohmann::json expected = PageJson(page, form, dialogs);
      // A list the page has disabled does not apply: the line leaves it out, so the pasted run
      // keeps its initial choice there.
      for (const PageChoice& choice : page.choices)
        if (!choice.list.empty() && !form.Controls().Get<vcl::TComboBox>(choice.list).Enabled()) {
          got["choices"].erase(choice.option);
          expected["choices"].erase(choice.option);
        }
      EXPECT_EQ(got, expected);
      EXPECT_EQ(pasted.exit_code, dialogs.Messages().empty() ? 0 : 1);
    }
  }
}

// A page on in-memory controls with its copied lines, pressed as the window presses.
struct CopiedPage {
  vcl::MemoryDialogs dialogs;
  vcl::MemoryForm form{BuiltinLayout()};
  TForm1 form1{form.Controls(), dialogs};
  CommandLineRecorder recorder{form.Controls(), BuiltinLayout(), &form1};

  CopiedPage() {
    form.OnEdited([this](const std::string& control) { form1.Edited(control); });
  }
  void Type(const std::vector<std::pair<std::string, std::string>>& typed) {
    for (const auto& [control, text] : typed) {
      if (auto* list = dynamic_cast<vcl::TComboBox*>(form.Controls().Find(control))) {
        list->SetText(text);
        Press(control);
        continue;
      }
      form.Type(control, text);
    }
  }
  void Press(const std::string& control) {
    recorder.NoteClick(control);
    form1.Click(control);
  }
  std::string Text(const std::string& control) {
    return form.Controls().Get<vcl::TControl>(control).Text();
  }
};

// A press that drew random bytes copies them into the line: the command gives the page's result,
// and the same one each time it runs.
TEST(CopyAsCommand, GivesWhatThePressDrewSoTheCommandRepeatsIt) {
  struct Case {
    const char* name;
    const char* tab;
    std::vector<std::pair<std::string, std::string>> typed;
    const char* button;
    const char* result;
    const char* drawn;  // the option that gives the draw
  };
  const Case cases[] = {
      {"PIN block format 4",
       "TabPin",
       {{"pinformat", "ISO 4"},
        {"pinpin", "1234"},
        {"pinpan", "4111111111111111"},
        {"pinkey", "00112233445566778899AABBCCDDEEFF"}},
       "ButtonPinEncrypt",
       "pinencrypted",
       "fill"},
      {"PIN block format 1",
       "TabPin",
       {{"pinformat", "ISO 1"}, {"pinpin", "1234"}, {"pinkey", "0123456789ABCDEFFEDCBA9876543210"}},
       "ButtonPinEncrypt",
       "pinencrypted",
       "fill"},
      {"PIN translation to format 3",
       "TabPin",
       {{"pinkey", "042666B49184CF5C68DE9628D0397B36"},
        {"pinencrypted", "1B9C1845EB993A7A"},
        {"pinpan", "4012345678909"},
        {"pintokey", "0123456789ABCDEFFEDCBA9876543210"},
        {"pintoformat", "ISO 3"}},
       "ButtonPinTranslate",
       "pintranslated",
       "fill"},
      {"PIN translation to format 4",
       "TabPin",
       {{"pinkey", "042666B49184CF5C68DE9628D0397B36"},
        {"pinencrypted", "1B9C1845EB993A7A"},
        {"pinpan", "4012345678909"},
        {"pintokey", "AF8CB133A78F8DC2D1359F18527593FB"},
        {"pintoformat", "ISO 4"}},
       "ButtonPinTranslate",
       "pintranslated",
       "fill"},
      {"key block",
       "TabKeyBlock",
       {{"kbkbpk", "88E1AB2A2E3DD38C1FA039A536500CC8A87AB9D62DC92C01058FA79F44657DE6"},
        {"kbheader", "D0000P0AE00E0000"},
        {"kbkey", "3F419E1CB7079442AA37474C2EFBF8B8"}},
       "ButtonKbWrap",
       "kbblock",
       "padding"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CopiedPage page;
    page.Type(c.typed);
    page.Press(c.button);
    ASSERT_TRUE(page.dialogs.Messages().empty()) << page.dialogs.Messages().front().text;
    const std::string line = page.recorder.CommandLineOfTab(c.tab);
    SCOPED_TRACE(line);
    EXPECT_EQ(line.find(std::string(" --") + c.drawn + " ''"), std::string::npos);
    const CliResult first = PasteAsIs(line), second = PasteAsIs(line);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    EXPECT_EQ(first.out, page.Text(c.result) + "\n");
    EXPECT_EQ(second.out, first.out);
  }
}

// Keys a press derived are left out of the line: the command derives them again from the inputs
// the user gave, so that the line edited (another ATC) gives what the page gives for the edit.
TEST(CopyAsCommand, LeavesOutWhatThePressDerived) {
  CopiedPage page;
  page.Type({{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
             {"emvpan", "000000000000000005"},
             {"emvpsn", "23"},
             {"emvoption", "option B"},
             {"emvatc", "001C"},
             {"emvdata", "0000000040000000000000000124800004800001241911050152BF45851800001C"}});
  page.Press("ButtonEmvArqc");
  const std::string line = page.recorder.CommandLineOfTab("TabEmv");
  SCOPED_TRACE(line);
  for (const char* derived : {" --icc-master-key", " --session-key", " --arqc"})
    EXPECT_EQ(line.find(derived), std::string::npos) << derived;
  EXPECT_EQ(PasteAsIs(line).out, page.Text("emvarqc") + "\n");

  const size_t atc = line.find(" --atc 001C ");
  ASSERT_NE(atc, std::string::npos);
  const std::string next = line.substr(0, atc) + " --atc 001D " + line.substr(atc + 12);
  const std::string first_arqc = page.Text("emvarqc");
  page.Type({{"emvatc", "001D"}});
  page.Press("ButtonEmvArqc");
  EXPECT_NE(page.Text("emvarqc"), first_arqc);
  EXPECT_EQ(PasteAsIs(next).out, page.Text("emvarqc") + "\n");

  // The master key shown, its issuer master key gone: the key is now the user's input.
  page.Press("ButtonEmvMasterKey");
  page.Type({{"emvimk", ""}});
  page.Press("ButtonEmvSessionKey");
  ASSERT_TRUE(page.dialogs.Messages().empty()) << page.dialogs.Messages().front().text;
  const std::string from_shown = page.recorder.CommandLineOfTab("TabEmv");
  EXPECT_EQ(PasteAsIs(from_shown).out, page.Text("emvsessionkey") + "\n") << from_shown;

  // A cryptogram version's keys and ARQC: the line gives the version and the DE 55 data.
  page.Type({{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
             {"emvpan", "1234567890123456"},
             {"emvpsn", "00"},
             {"emvcvn", "Mastercard CVN 16"},
             {"emvtlv",
              "9F0206000000009999 9F0306000000000000 9F1A020124 95058000000000 5F2A020124 "
              "9A03209906 9C0100 9F3704ABCDEF12 82021800 9F3602001C "
              "9F10120110A00003220000000000000000000000FF"}});
  page.Press("ButtonEmvCvn");
  ASSERT_EQ(page.Text("emvarqc"), "24CCF3DEE3158C70");
  const std::string cvn = page.recorder.CommandLineOfTab("TabEmv");
  for (const char* derived : {" --icc-master-key", " --session-key", " --arqc"})
    EXPECT_EQ(cvn.find(derived), std::string::npos) << derived << " in " << cvn;
  EXPECT_NE(cvn.find("tobri-cli emv cvn "), std::string::npos) << cvn;
  EXPECT_EQ(PasteAsIs(cvn).out, "24CCF3DEE3158C70\n") << cvn;
  page.Type({{"emvtlv", ""}});

  // The DUKPT initial key a BDK gave.
  page.Type(
      {{"dukptbdk", "0123456789ABCDEFFEDCBA9876543210"}, {"dukptksn", "FFFF9876543210E00001"}});
  page.Press("ButtonDukptDerive");
  ASSERT_FALSE(page.Text("dukptinitialkey").empty());
  const std::string dukpt = page.recorder.CommandLineOfTab("TabDukpt");
  EXPECT_EQ(dukpt.find(" --initial-key"), std::string::npos) << dukpt;
  EXPECT_EQ(PasteAsIs(dukpt).out, page.Text("dukpttranskey") + "\n") << dukpt;

  // The BDK gone, the initial key it gave stays shown: the key is now the user's input.
  page.Type({{"dukptbdk", ""}});
  page.Press("ButtonDukptDerive");
  ASSERT_TRUE(page.dialogs.Messages().empty()) << page.dialogs.Messages().front().text;
  const std::string from_initial_key = page.recorder.CommandLineOfTab("TabDukpt");
  EXPECT_NE(from_initial_key.find(" --initial-key"), std::string::npos) << from_initial_key;
  EXPECT_EQ(PasteAsIs(from_initial_key).out, page.Text("dukpttranskey") + "\n") << from_initial_key;
}

// Without secrets, the line holds shell variables in their place: set, they give the same
// result as the line with the secrets written.
TEST(CopyAsCommand, WithoutSecretsGivesTheSameResultOnceTheVariablesAreSet) {
  struct Case {
    const char* tab;
    std::vector<std::pair<std::string, std::string>> typed;
    const char* button;
    const char* variables;
  };
  const Case cases[] = {
      {"TabSheet7",
       {{"datades", "0123456789ABCDEF"}, {"keydes", "133457799BBCDFF1"}},
       "Button8",
       "KEY=133457799BBCDFF1 "},
      {"TabKeys",
       {{"keyscomp1", "0123456789ABCDEF"}, {"keyscomp2", "FEDCBA9876543210"}},
       "ButtonKeysCombine",
       "COMPONENT_1=0123456789ABCDEF COMPONENT_2=FEDCBA9876543210 "},
      {"TabPin",
       {{"pinformat", "ISO 0"},
        {"pinpin", "1234"},
        {"pinpan", "4111111111111111"},
        {"pinkey", "0123456789ABCDEFFEDCBA9876543210"}},
       "ButtonPinEncrypt",
       "PIN=1234 KEY=0123456789ABCDEFFEDCBA9876543210 "},
      {"TabEmv",
       {{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
        {"emvpan", "1234567890123456"},
        {"emvpsn", "00"},
        {"emvatc", "001C"},
        {"emvdata", "00"}},
       "ButtonEmvArqc",
       "IMK=0123456789ABCDEFFEDCBA9876543210 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    CopiedPage page;
    page.Type(c.typed);
    page.Press(c.button);
    const std::string line = page.recorder.CommandLineOfTab(c.tab);
    const std::string without = page.recorder.CommandLineOfTab(c.tab, Secrets::kAsVariables);
    SCOPED_TRACE(without);
    EXPECT_NE(without, line);
    const CliResult written = Paste(line), variables = PasteAsIs(without + " --json", c.variables);
    ASSERT_EQ(written.exit_code, 0) << written.err;
    EXPECT_EQ(variables.out, written.out);
    EXPECT_EQ(variables.exit_code, 0) << variables.err;
  }
}

}  // namespace
}  // namespace tobri
