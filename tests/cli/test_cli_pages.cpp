// Every page's command as its description gives it: the help lists its buttons, options and
// choices, and the bash completion offers them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/page_description.h"
#include "tests/cli/cli_runner.h"

namespace tobri {
namespace {

using Words = std::set<std::string>;

// Runs `bash` on a script and returns what it prints, one word a line, as a set.
Words RunBash(const std::string& script) {
  // The process id in the name keeps test processes running at the same time from overwriting each
  // other's script.
  const std::string path = ::testing::TempDir() + "/tobri_completion_" + std::to_string(getpid());
  // The temporary stream is flushed and closed at the end of this statement, before bash reads the
  // file.
  std::ofstream(path) << script;
  Words words;
  std::string command = "bash ";
  command += path;
  FILE* pipe = popen(command.c_str(), "r");
  // If popen fails, the empty set is returned, and the comparisons in the tests then fail.
  if (pipe == nullptr) return words;
  char line[4096];
  while (fgets(line, sizeof line, pipe) != nullptr) {
    std::string word(line);
    // A line holding only a newline makes find_last_not_of return npos. npos + 1 wraps to 0, so
    // the whole line is erased and gives an empty word.
    word.erase(word.find_last_not_of('\n') + 1);
    // A set drops duplicates and order, so the tests compare what is offered, not how it is
    // listed.
    words.insert(word);
  }
  pclose(pipe);
  std::remove(path.c_str());
  return words;
}

// What the completion offers for the last of `words` (after the program's name).
Words Complete(const std::string& words) {
  // The script sources the completion and fills COMP_WORDS with the program's name and the words.
  // It points COMP_CWORD at the last of them, calls _tobri_cli and prints COMPREPLY one entry per
  // line.
  std::string script =
      std::string("source ") + kTobriCompletion + "\nCOMP_WORDS=(" + kTobriCli + " ";
  script += words;
  script +=
      ")\n"
      "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
      "_tobri_cli\n"
      "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
  return RunBash(script);
}

TEST(CliPages, TheHelpListsEveryPage) {
  CliResult r = RunCli("--help");
  EXPECT_EQ(r.exit_code, 0);
  // Two spaces before and one after the command, so a command that is a prefix of another is not
  // matched by accident.
  for (const PageDescription& page : PageDescriptions())
    EXPECT_NE(r.out.find("  " + page.command + " "), std::string::npos) << page.command;
}

TEST(CliPages, APagesHelpListsItsButtonsOptionsAndChoices) {
  for (const PageDescription& page : PageDescriptions()) {
    SCOPED_TRACE(page.command);
    CliResult r = RunCli(page.command + " --help");
    EXPECT_EQ(r.exit_code, 0);
    // The page's help text must appear whole, besides every button word, option with its help,
    // choice and value.
    EXPECT_NE(r.out.find(page.help), std::string::npos);
    for (const PageAction& action : page.actions)
      EXPECT_NE(r.out.find(action.word), std::string::npos) << action.word;
    for (const PageField& field : page.fields) {
      EXPECT_NE(r.out.find("--" + field.option), std::string::npos) << field.option;
      EXPECT_NE(r.out.find(field.help), std::string::npos) << field.option;
    }
    for (const PageChoice& choice : page.choices) {
      EXPECT_NE(r.out.find("--" + choice.option), std::string::npos) << choice.option;
      for (const PageChoice::Value& value : choice.values)
        EXPECT_NE(r.out.find(value.value), std::string::npos) << value.value;
    }
    EXPECT_NE(r.out.find("--json"), std::string::npos);
  }
}

TEST(CliPages, TheCompletionOffersEveryPageButtonOptionAndChoice) {
  Words commands;
  for (const PageDescription& page : PageDescriptions()) commands.insert(page.command);
  commands.insert({"batch", "--help", "--version"});
  // The last word '' is empty, so the completion offers every page's command along with batch,
  // --help and --version.
  EXPECT_EQ(Complete("''"), commands);
  // batch takes a file of requests.
  EXPECT_EQ(Complete(std::string("batch ") + kTobriCompletion), Words{kTobriCompletion});

  for (const PageDescription& page : PageDescriptions()) {
    SCOPED_TRACE(page.command);
    // Every page offers --help and --json. An action with an empty word is not offered as a word.
    Words expected = {"--help", "--json"};
    for (const PageAction& action : page.actions)
      if (!action.word.empty()) expected.insert(action.word);
    for (const PageField& field : page.fields) expected.insert("--" + field.option);
    for (const PageChoice& choice : page.choices) {
      expected.insert("--" + choice.option);
      Words values;
      for (const PageChoice::Value& value : choice.values) values.insert(value.value);
      // After a choice's option, only that choice's values are offered.
      EXPECT_EQ(Complete(page.command + " --" + choice.option + " ''"), values);
    }
    // With an empty word after the command, the page's buttons and every option are offered.
    EXPECT_EQ(Complete(page.command + " ''"), expected);
  }
}

}  // namespace
}  // namespace tobri
