// tobri-cli in a script: a value is never cut short in silence, standard input loses its final
// line break as in a shell's $(...), usage errors say what is wrong and how the call goes, and
// --json keeps the page's order of fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "app/builtin_layout.h"
#include "app/page_description.h"
#include "tests/cli/cli_runner.h"

namespace tobri {
namespace {

struct ScriptCase {
  std::string arguments;
  std::string input;  // standard input
  int exit_code;
  std::string out;
  std::string err;  // the start of standard error
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
  *os << "tobri-cli " << c.arguments;
}

// 301 characters as the memo counts them (150, CR LF, 149), 300 as bytes.
const std::string kMemoLines301 = std::string(150, '0') + "\n" + std::string(149, '0');

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

const ScriptCase kScript[] = {
    // The exponent field takes 20 characters, blanks included: 23 are refused, not cut to 14
    // digits of a different power.
    {"rsa --m 2 --e 'ff ff ff ff ff ff ff ff' --n C5A3F1E7", "", 2, "",
     "tobri-cli: --e takes at most 20 characters; 23 were given\n"},
    {"rsa --m 4 --e '00 00 00 00 00 00 0D' --n 01F1", "", 0, "01BD\n", ""},  // 20: all there
    // Counted in characters, not bytes: 20 two-byte UTF-8 letters fit (and are no hex digits).
    {"rsa --m 4 --e " + Repeated("\xC3\xA9", 20) + " --n 01F1", "", 1, "", "DATA ERROR, \n"},
    // A memo counts a line break as two characters, as the window's field does.
    {"rsa --m - --e 3 --n 01F1", std::string(300, '0'), 1, "", "Data Maximo (128 bytes)\n"},
    {"rsa --m - --e 3 --n 01F1", kMemoLines301, 2, "",
     "tobri-cli: --m takes at most 300 characters; 301 were given\n"},
    {"rsa --m 04 --e 3 --n -", std::string(301, '0'), 2, "",
     "tobri-cli: --n takes at most 300 characters; 301 were given\n"},

    // Standard input loses one final LF or CR LF, no more.
    {"flip --data -", "AABBCC\n", 0, "CCBBAA\n", ""},
    {"flip --data -", "AABBCC\r\n", 0, "CCBBAA\n", ""},
    {"flip --data -", "AABBCC", 0, "CCBBAA\n", ""},
    {"bytes --data -", "AABBCC\n", 0, "3\n", ""},
    {"bytes --data -", "AABBCC\n\n", 0, "4\n", ""},  // the memo keeps "AABBCC" CR LF
    {"des decrypt --data - --key 133457799BBCDFF1", "85e81354\n0f0ab405\n", 0, "0123456789ABCDEF\n",
     ""},
    // Standard input can be read once.
    {"des encrypt --data - --key -", "00\n", 2, "",
     "tobri-cli: standard input can be read once: --data and --key both ask for it\n"},

    // Usage errors say what is wrong in a line, then where the page's usage is told.
    {"nosuchpage", "", 2, "", "tobri-cli: no page called \"nosuchpage\"; the pages are idea, aes,"},
    // Asking an unknown page for its help is the same mistake.
    {"nosuchpage --help", "", 2, "",
     "tobri-cli: no page called \"nosuchpage\"; the pages are idea, aes,"},
    {"", "", 2, "", "tobri-cli: name a page: the pages are idea, aes,"},
    {"--json", "", 2, "", "tobri-cli: name a page: the pages are idea, aes,"},
    {"des sideways --data 00", "", 2, "",
     "tobri-cli: des has no button \"sideways\"; it takes encrypt or decrypt\n"},
    {"sha1 --data 00 now", "", 2, "",
     "tobri-cli: sha1 has a single button and takes no button word; \"now\" was given\n"},
    {"des", "", 2, "", "tobri-cli: des needs a button: encrypt or decrypt\n"},
    {"des encrypt --bogus 1", "", 2, "", "tobri-cli: des has no option --bogus\n"},
    {"des encrypt --data 00 --bogus=1", "", 2, "", "tobri-cli: des has no option --bogus\n"},
    {"des encrypt -x", "", 2, "", "tobri-cli: des has no option -x\n"},
    {"des encrypt --data 00 --key 00 extra", "", 2, "",
     "tobri-cli: unexpected argument \"extra\"\n"},
    {"des encrypt --key 00 --data", "", 2, "", "tobri-cli: --data needs a value\n"},
    {"3des encrypt --blocks 1 --blocks 2", "", 2, "",
     "tobri-cli: --blocks is given 2 times; it takes at most 1.\n"},
    {"batch --bogus", "", 2, "", "tobri-cli: batch has no option --bogus\n"},
    {"batch a b", "", 2, "", "tobri-cli: unexpected argument \"b\"\n"},
    {"3des encrypt --blocks 3", "", 2, "", "tobri-cli: --blocks takes 1 or 2; \"3\" was given\n"},
    {"des encrypt --data 00 --data 11", "", 2, "",
     "tobri-cli: --data is given 2 times; it takes at most 1.\n"},

    // Nothing to do: no result, no message, exit 0.
    {"sha1 --data ''", "", 0, "", ""},
};

class CliScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(CliScript, ExitCodeAndOutputs) {
  const ScriptCase& c = GetParam();
  CliResult r = RunCli(c.arguments, c.input);
  EXPECT_EQ(r.exit_code, c.exit_code);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << r.err;
  if (c.exit_code == 2) {
    // Two lines: the mistake, then the help of the page named (of the program without one).
    const std::string command = c.arguments.substr(0, c.arguments.find(' '));
    bool named = command == "batch";
    for (const PageDescription& page : PageDescriptions()) named = named || page.command == command;
    const std::string hint = "see 'tobri-cli" + (named ? " " + command : "") + " --help'\n";
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    EXPECT_EQ(r.err.substr(r.err.find('\n') + 1), hint);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliScript, ::testing::ValuesIn(kScript));

// The command that presses the page's first button.
std::string Command(const PageDescription& page) {
  return page.command + " " + page.actions.front().word;
}

int MaxLength(const std::string& control) {
  for (const vcl::ControlSpec& spec : BuiltinLayout())
    if (spec.name == control) return spec.IntOption("maxlength");
  return 0;
}

TEST(CliLimits, EveryFieldTakesItsLengthAndRefusesOneMore) {
  int limited = 0;
  for (const PageDescription& page : PageDescriptions()) {
    for (const PageField& field : page.fields) {
      const int max_length = MaxLength(field.control);
      if (max_length == 0) continue;
      ++limited;
      SCOPED_TRACE(page.command + " --" + field.option);
      const std::string option = " --" + field.option + " -";
      CliResult r =
          RunCli(Command(page) + option, std::string(static_cast<size_t>(max_length), '1'));
      EXPECT_NE(r.exit_code, 2) << r.err;
      r = RunCli(Command(page) + option, std::string(static_cast<size_t>(max_length) + 1, '1'));
      EXPECT_EQ(r.exit_code, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
                "tobri-cli: --" + field.option + " takes at most " + std::to_string(max_length) +
                    " characters; " + std::to_string(max_length + 1) + " were given");
    }
  }
  EXPECT_GT(limited, 0) << "no field has a maximum length: the test tests nothing";
}

TEST(CliUsage, AnUnknownPageListsEveryPage) {
  CliResult r = RunCli("nosuchpage");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "tobri-cli: no page called \"nosuchpage\"; the pages are " + PageList());
}

TEST(CliJson, FieldsComeInThePagesOrder) {
  for (const PageDescription& page : PageDescriptions()) {
    SCOPED_TRACE(page.command);
    CliResult r = RunCli(Command(page) + " --json");
    const auto json = nlohmann::ordered_json::parse(r.out);
    std::vector<std::string> names;
    for (const auto& [name, text] : json["fields"].items()) names.push_back(name);
    std::vector<std::string> expected;
    for (const PageShown& shown : page.shown) {
      const std::string name = ShownName(page, shown);
      if (std::find(expected.begin(), expected.end(), name) == expected.end())
        expected.push_back(name);
    }
    EXPECT_EQ(names, expected);
  }
}

TEST(CliHelp, SaysThatNothingToDoIsExitZeroWithoutOutput) {
  CliResult r = RunCli("--help");
  EXPECT_EQ(r.exit_code, 0);
  std::replace(r.out.begin(), r.out.end(), '\n', ' ');
  EXPECT_NE(r.out.find("no result and shows no message"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("exits with 0 and prints nothing"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tobri
