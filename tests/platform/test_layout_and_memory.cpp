/*
 * Checks that layout text is parsed into control specs, and that an in-memory form built from
 * those specs behaves as expected. Parsing turns each line into a kind, a name, a parent, four
 * integers, a quoted text and options, and throws an Exception naming the line. The form tests
 * cover several behaviours: radio buttons exclude each other by parent, a maximum length cuts
 * typing, a source given to TypeFrom is read only when the field is read, and edit notifications
 * come from typing but not from SetText.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "platform/layout.h"
#include "platform/memory/memory_form.h"

namespace vcl {
namespace {

TEST(ParseLayout, ReadsControlsWithQuotedTextAndOptions) {
  // The width is the third number. Escaped quotes and trailing spaces in the text are kept, a bare
  // word is a flag, "key=value" is an integer option, and a "\r\n" ending is accepted.
  auto specs = ParseLayout(
      "# comment\n"
      "\n"
      "memo  Memo1  TabSheet1  16 30 600 72 \"a \\\"b\\\" c  \" vscroll maxlength=300\n"
      "radio R1 G 1 2 3 4 \"\" checked\r\n");
  ASSERT_EQ(specs.size(), 2u);
  EXPECT_EQ(specs[0].kind, ControlKind::kMemo);
  EXPECT_EQ(specs[0].name, "Memo1");
  EXPECT_EQ(specs[0].parent, "TabSheet1");
  EXPECT_EQ(specs[0].width, 600);
  EXPECT_EQ(specs[0].text, "a \"b\" c  ");
  EXPECT_TRUE(specs[0].Has("vscroll"));
  EXPECT_EQ(specs[0].IntOption("maxlength"), 300);
  EXPECT_EQ(specs[1].kind, ControlKind::kRadio);
  EXPECT_TRUE(specs[1].Has("checked"));
}

TEST(ParseLayout, ReadsEveryKind) {
  const struct {
    const char* word;
    ControlKind kind;
  } kinds[] = {
      {"form", ControlKind::kForm},
      {"pages", ControlKind::kPages},
      {"tab", ControlKind::kTab},
      {"label", ControlKind::kLabel},
      {"edit", ControlKind::kEdit},
      {"memo", ControlKind::kMemo},
      {"button", ControlKind::kButton},
      {"bitbtn", ControlKind::kBitBtn},
      {"radio", ControlKind::kRadio},
      {"group", ControlKind::kGroup},
      {"radiogroup", ControlKind::kRadioGroup},
      {"picture", ControlKind::kPicture},
  };
  for (const auto& k : kinds) {
    // Each kind word is tried alone on a minimal line whose text is the empty quoted string.
    auto specs = ParseLayout(std::string(k.word) + " N P 0 0 1 1 \"\"\n");
    ASSERT_EQ(specs.size(), 1u) << k.word;
    EXPECT_EQ(specs[0].kind, k.kind) << k.word;
  }
}

// A typo in a kind is found when the layout is read, on every front end, not only by the window.
TEST(ParseLayout, NamesTheLineOfAnUnknownKind) {
  // Kind words must match exactly and are case-sensitive, so "Edit" and "memo," are refused along
  // with misspellings.
  for (const char* kind : {"lable", "Edit", "memo,", "checkbox"}) {
    try {
      ParseLayout("# the fields\nedit E1 F 1 2 3 4 \"\"\n\n" + std::string(kind) +
                  " X F 1 2 3 4 \"x\"\n");
      ADD_FAILURE() << kind;
    } catch (const Exception& e) {
      // Line numbers count from 1 and include the comment and blank lines, which is why the fourth
      // physical line is named.
      EXPECT_EQ(e.Message(), "Layout line 4 has an unknown kind " + std::string(kind));
    }
  }
}

TEST(ParseLayout, NamesTheMalformedLine) {
  try {
    ParseLayout("label L1 F 1 2 3 4 \"ok\"\nlabel L2 F 1 2 x 4 \"bad\"\n");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Layout line 2 is malformed");
  }
}

TEST(MemoryForm, RadioButtonsWithTheSameParentExcludeEachOther) {
  MemoryForm form(
      ParseLayout("radio A G 0 0 1 1 \"a\" checked\n"
                  "radio B G 0 0 1 1 \"b\"\n"
                  "radio C H 0 0 1 1 \"c\" checked\n"));
  // Only A and B share parent G; C under H is untouched.
  auto& b = form.Controls().Get<TRadioButton>("B");
  b.SetChecked(true);
  EXPECT_FALSE(form.Controls().Get<TRadioButton>("A").Checked());
  EXPECT_TRUE(b.Checked());
  EXPECT_TRUE(form.Controls().Get<TRadioButton>("C").Checked());
}

TEST(MemoryForm, TypingIsCutToTheMaximumLengthButHandlerWritesAreNot) {
  MemoryForm form(ParseLayout("memo M P 0 0 1 1 \"\" maxlength=3\n"));
  form.Type("M", "ABCDE");
  EXPECT_EQ(form.Controls().Get<TMemo>("M").Text(), "ABC");
  // Text set directly by code is stored whole even though the maximum length is 3.
  form.Controls().Get<TMemo>("M").SetText("ABCDE");
  EXPECT_EQ(form.Controls().Get<TMemo>("M").Text(), "ABCDE");
  // Both the typing and the SetText call count as writes.
  EXPECT_EQ(form.Writes("M"), 2);
}

// A source that gives `pieces` one after the other, and counts how many it gave.
struct Pieces {
  std::vector<std::string> pieces;
  // The count is shared through a pointer, so copies of the source made by TypeFrom still report
  // reads to the original, and the const call operator can advance it.
  std::shared_ptr<size_t> given = std::make_shared<size_t>(0);
  bool operator()(std::string& piece) const {
    // An empty piece ends the source, including an empty string placed inside `pieces`.
    piece = *given < pieces.size() ? pieces[(*given)++] : "";
    return !piece.empty();
  }
};

TEST(MemoryForm, TypedFromASourceTheFieldIsReadInPiecesOrWhole) {
  MemoryForm form(
      ParseLayout("memo M P 0 0 1 1 \"\"\nmemo N P 0 0 1 1 \"\"\n"
                  "memo L P 0 0 1 1 \"\" maxlength=3\n"));
  const Pieces source{{"AB", "CD", "E"}};
  form.TypeFrom("M", source);
  // TypeFrom stores the source without reading it; the field's one write is counted at this point.
  EXPECT_EQ(*source.given, 0u) << "read before a page reads the field";
  EXPECT_EQ(form.Writes("M"), 1);
  std::vector<std::string> read;
  form.Controls().Get<TMemo>("M").ReadText(
      [&read](std::string_view piece) { read.emplace_back(piece); });
  EXPECT_EQ(read, (std::vector<std::string>{"AB", "CD", "E"}));
  // ReadText streams the pieces to the callback and keeps none of them, so afterwards the field is
  // empty.
  EXPECT_EQ(form.Controls().Get<TMemo>("M").Text(), "") << "pieces read are not kept";

  form.TypeFrom("N", Pieces{{"AB", "CD"}});
  // Text() drains the source once and keeps the joined result, so a second call and a later
  // ReadText both see "ABCD".
  EXPECT_EQ(form.Controls().Get<TMemo>("N").Text(), "ABCD");
  EXPECT_EQ(form.Controls().Get<TMemo>("N").Text(), "ABCD");
  read.clear();
  form.Controls().Get<TMemo>("N").ReadText(
      [&read](std::string_view piece) { read.emplace_back(piece); });
  EXPECT_EQ(read, (std::vector<std::string>{"ABCD"}));

  form.TypeFrom("L", Pieces{{"AB", "CD"}});
  EXPECT_EQ(form.Controls().Get<TMemo>("L").Text(), "ABC") << "a maximum length still cuts";
}

// Typing is an edit, told once per field typed into, after the text is there (a source not yet
// read); a handler's writes are not.
TEST(MemoryForm, TypingTellsTheEditAndSetTextDoesNot) {
  MemoryForm form(
      ParseLayout("edit E P 0 0 1 1 \"\"\nmemo M P 0 0 1 1 \"\"\n"
                  "memo L P 0 0 1 1 \"\" maxlength=3\n"));
  std::vector<std::string> edited;
  form.OnEdited([&](const std::string& control) {
    // The handler reads the text when it is called, which drains a pending source, so each entry
    // records the text in place at that moment.
    edited.push_back(control + "=" + form.Controls().Get<TControl>(control).Text());
  });
  form.Type("E", "12");
  form.Controls().Get<TEdit>("E").SetText("34");
  form.Controls().Get<TMemo>("M").SetText("56");
  form.TypeFrom("M", Pieces{{"AB", "CD"}});
  form.TypeFrom("L", Pieces{{"AB", "CD"}});
  // "E=12" rather than "E=34" shows that the SetText calls sent nothing, and "L=ABC" shows that
  // the maximum length applied before the notification was sent.
  EXPECT_EQ(edited, (std::vector<std::string>{"E=12", "M=ABCD", "L=ABC"}));
}

}  // namespace
}  // namespace vcl
