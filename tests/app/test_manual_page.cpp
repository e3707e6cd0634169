// tobri-cli's manual page against the pages' descriptions: every page command, button word,
// option and choice value that `tobri-cli PAGE --help` lists is written in the page's entry of
// packaging/tobri-cli.1.scd, so that a page, button or option added later is not left out of
// the manual.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/page_description.h"

namespace tobri {
namespace {

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// The text of every entry of the PAGES section that starts with the command in bold: its first
// line and the indented lines under it (a page may have several, as keys has).
std::string PageEntries(const std::vector<std::string>& lines, const std::string& command) {
  std::string text;
  bool in_pages = false;
  bool in_entry = false;
  for (const std::string& line : lines) {
    if (line.rfind("# ", 0) == 0) in_pages = line == "# PAGES";
    if (!in_pages) continue;
    if (line.empty() || line[0] != '\t') in_entry = line.rfind("*" + command + "* ", 0) == 0;
    if (in_entry) text += line + "\n";
  }
  return text;
}

// scdoc writes a word in bold between asterisks: *encrypt*, *--key*.
bool NamesInBold(const std::string& text, const std::string& word) {
  return text.find("*" + word + "*") != std::string::npos;
}

TEST(ManualPage, NamesEveryPageButtonOptionAndChoiceValue) {
  const std::vector<std::string> lines = ReadLines(TOBRI_MANUAL_PAGE);
  ASSERT_FALSE(lines.empty()) << "cannot read " << TOBRI_MANUAL_PAGE;
  std::vector<std::string> missing;
  for (const PageDescription& page : PageDescriptions()) {
    const std::string entry = PageEntries(lines, page.command);
    if (entry.empty()) {
      missing.push_back("the page " + page.command);
      continue;
    }
    auto expect = [&](const std::string& word, const std::string& what) {
      if (!NamesInBold(entry, word)) missing.push_back(page.command + ": " + what + " " + word);
    };
    for (const PageAction& action : page.actions)
      if (!action.word.empty()) expect(action.word, "the button");
    for (const PageField& field : page.fields) expect("--" + field.option, "the option");
    for (const PageChoice& choice : page.choices) {
      expect("--" + choice.option, "the option");
      for (const PageChoice::Value& value : choice.values)
        expect(value.value, "--" + choice.option + "'s value");
    }
  }
  std::ostringstream message;
  for (const std::string& item : missing) message << "\n  " << item;
  EXPECT_TRUE(missing.empty()) << "The PAGES section of " << TOBRI_MANUAL_PAGE
                               << " does not name, in bold in the page's entry:" << message.str();
}

}  // namespace
}  // namespace tobri
