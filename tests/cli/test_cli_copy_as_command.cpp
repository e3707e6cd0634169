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

// The built tobri-cli's folder first on the path, so that the line runs as a user pastes it.
CliResult Paste(const std::string& line) {
  std::string cli = kTobriCli;
  std::string command = "PATH=" + ShellQuoted(cli.substr(0, cli.rfind('/'))) + ":\"$PATH\" sh -c ";
  command += ShellQuoted(line + " --json");
  return RunShell(command);
}

TEST(CopyAsCommand, PastedLineGivesThePagesFieldsAndMessageOnEveryPage) {
  for (const PageDescription& page : PageDescriptions()) {
    const size_t runs = std::max(kTexts.size(), page.actions.size());
    for (size_t run = 0; run < runs; ++run) {
      const PageAction& action = page.actions[run % page.actions.size()];
      vcl::MemoryDialogs dialogs;
      vcl::MemoryForm form{BuiltinLayout()};
      TForm1 form1(form.Controls(), dialogs);
      CommandLineRecorder recorder(form.Controls(), BuiltinLayout());
      for (size_t i = 0; i < page.fields.size(); ++i) {
        // What the window's UTF-8 fields hold for the same characters.
        const std::string& text = kTexts[(run + i) % kTexts.size()];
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

}  // namespace
}  // namespace tobri
