// The pages' descriptions against the layout: every control they name is on the page's tab and
// of the kind its use needs, every button is pressed by some action, names are unique, and the
// shown fields go from top to bottom.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/builtin_layout.h"
#include "app/page_description.h"

namespace tobri {
namespace {

using vcl::ControlKind;
using vcl::ControlSpec;

class PageDescriptionTest : public ::testing::Test {
 protected:
  PageDescriptionTest() {
    for (const ControlSpec& spec : BuiltinLayout()) specs_[spec.name] = &spec;
  }

  const ControlSpec& Spec(const std::string& name) {
    auto it = specs_.find(name);
    if (it == specs_.end()) throw std::runtime_error("no control " + name + " in the layout");
    return *it->second;
  }

  // The tab a control sits on, "" when none.
  std::string TabOf(const std::string& name) {
    for (auto it = specs_.find(name); it != specs_.end(); it = specs_.find(it->second->parent))
      if (it->second->kind == ControlKind::kTab) return it->second->name;
    return "";
  }

  void ExpectOnPage(const PageDescription& page, const std::string& name) {
    EXPECT_EQ(TabOf(name), page.tab) << name;
  }

  std::map<std::string, const ControlSpec*> specs_;
};

TEST_F(PageDescriptionTest, ControlsAreOnThePageAndOfTheirKind) {
  for (const PageDescription& page : PageDescriptions()) {
    SCOPED_TRACE(page.command);
    EXPECT_EQ(Spec(page.tab).kind, ControlKind::kTab);
    for (const PageAction& action : page.actions) {
      ASSERT_FALSE(action.clicks.empty()) << action.word;
      for (size_t i = 0; i < action.clicks.size(); ++i) {
        ExpectOnPage(page, action.clicks[i]);
        ControlKind kind = Spec(action.clicks[i]).kind;
        // Radio buttons choose, then one button presses.
        if (i + 1 < action.clicks.size()) {
          EXPECT_EQ(kind, ControlKind::kRadio) << action.clicks[i];
        } else {
          EXPECT_TRUE(IsButton(kind)) << action.clicks[i];
        }
      }
      ExpectOnPage(page, action.result);
    }
    for (const PageField& field : page.fields) {
      ExpectOnPage(page, field.control);
      EXPECT_TRUE(IsField(Spec(field.control).kind)) << field.control;
      EXPECT_FALSE(field.help.empty()) << field.option;
    }
    for (const PageChoice& choice : page.choices) {
      if (!choice.list.empty()) {
        // A drop-down list's values are its items.
        ExpectOnPage(page, choice.list);
        ASSERT_EQ(Spec(choice.list).kind, ControlKind::kCombo) << choice.list;
        const std::vector<std::string> items = vcl::ComboItems(Spec(choice.list).text);
        for (const PageChoice::Value& value : choice.values)
          EXPECT_NE(std::find(items.begin(), items.end(), value.control), items.end())
              << choice.list << " " << value.control;
        continue;
      }
      for (const PageChoice::Value& value : choice.values) {
        ExpectOnPage(page, value.control);
        EXPECT_EQ(Spec(value.control).kind, ControlKind::kRadio) << value.control;
      }
    }
    for (const PageShown& shown : page.shown) ExpectOnPage(page, shown.control);
  }
}

TEST_F(PageDescriptionTest, EveryButtonOfAPageIsPressedByAnAction) {
  for (const PageDescription& page : PageDescriptions()) {
    std::set<std::string> pressed;
    for (const PageAction& action : page.actions) pressed.insert(action.clicks.back());
    pressed.insert(page.window_only.begin(), page.window_only.end());
    for (const ControlSpec& spec : BuiltinLayout()) {
      if (IsButton(spec.kind) && TabOf(spec.name) == page.tab) {
        EXPECT_TRUE(pressed.count(spec.name)) << page.command << " " << spec.name;
      }
    }
  }
}

TEST_F(PageDescriptionTest, ResultsAndFieldsAreShown) {
  for (const PageDescription& page : PageDescriptions()) {
    std::set<std::string> shown;
    for (const PageShown& control : page.shown) shown.insert(control.control);
    EXPECT_EQ(shown.size(), page.shown.size()) << page.command;
    for (const PageAction& action : page.actions)
      EXPECT_TRUE(shown.count(action.result)) << page.command << " " << action.result;
    for (const PageField& field : page.fields)
      EXPECT_TRUE(shown.count(field.control)) << page.command << " " << field.control;
  }
}

TEST_F(PageDescriptionTest, ShownFieldsGoFromTopToBottom) {
  for (const PageDescription& page : PageDescriptions()) {
    for (size_t i = 1; i < page.shown.size(); ++i) {
      const ControlSpec& above = Spec(page.shown[i - 1].control);
      const ControlSpec& below = Spec(page.shown[i].control);
      EXPECT_LT(std::make_pair(above.y, above.x), std::make_pair(below.y, below.x))
          << page.command << ": " << above.name << " before " << below.name;
    }
  }
}

TEST_F(PageDescriptionTest, NamesAreUnique) {
  std::set<std::string> commands;
  for (const PageDescription& page : PageDescriptions()) {
    EXPECT_TRUE(commands.insert(page.command).second) << page.command;
    std::set<std::string> words, options;
    for (const PageAction& action : page.actions)
      EXPECT_TRUE(words.insert(action.word).second) << page.command << " " << action.word;
    // A single action has no word; of several, only the first may go without one: the button
    // pressed when no word is given.
    for (size_t i = 1; i < page.actions.size(); ++i)
      EXPECT_FALSE(page.actions[i].word.empty()) << page.command << " action " << i;
    // Fields may share an option (given once for each, in order) but not a control, and no
    // choice takes a field's option.
    std::set<std::string> controls;
    for (const PageField& field : page.fields) {
      options.insert(field.option);
      EXPECT_TRUE(controls.insert(field.control).second) << page.command << " " << field.control;
    }
    for (const PageChoice& choice : page.choices)
      EXPECT_TRUE(options.insert(choice.option).second) << page.command << " " << choice.option;
  }
}

// --json names every field the way a script would: by option or by the name the page gives it,
// in lower-case words joined by hyphens, and never by a layout name.
TEST_F(PageDescriptionTest, EveryShownFieldHasAName) {
  for (const PageDescription& page : PageDescriptions()) {
    std::set<std::string> layout_names;
    for (const ControlSpec& spec : BuiltinLayout()) layout_names.insert(spec.name);
    for (const PageShown& shown : page.shown) {
      const std::string name = ShownName(page, shown);
      EXPECT_FALSE(name.empty()) << page.command << " " << shown.control;
      EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string::npos)
          << page.command << " " << name;
      EXPECT_EQ(layout_names.count(name), 0u) << page.command << " " << name;
    }
  }
}

}  // namespace
}  // namespace tobri
