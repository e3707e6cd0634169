// The Workbench pages on real widgets: the user's typing empties the results of the page typed
// into (the program's writes do not), a refused press leaves no result of an earlier one, the
// Modes page shows its inputs live, the MAC page greys the lists that do not apply, and hex is
// fixed-width and wraps between bytes.
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <string>
#include <utility>
#include <vector>

#include "tests/window/window_fixture.h"

namespace tobri {
namespace {

using WorkbenchWindowTest = WindowTest;

TEST_F(WorkbenchWindowTest, TypingEmptiesTheResultsOfItsPageAndSetTextDoesNot) {
  Set("keyskey", "0123456789ABCDEF");
  Press("ButtonKeysKcv");
  ASSERT_EQ(Text("keyskcv"), "D5D44F");
  Set("keyskey", "0123456789ABCDEF");  // the program's write is no edit
  EXPECT_EQ(Text("keyskcv"), "D5D44F");
  TypeAtEnd("keyskey", "0");
  EXPECT_EQ(Text("keyskey"), "0123456789ABCDEF0");
  EXPECT_EQ(Text("keyskcv"), "");

  Set("mackey", "2B7E151628AED2A6ABF7158809CF4F3C");
  Set("macdata", "");
  Press("ButtonMacCompute");
  // CBC-MAC of no data: a zero block encrypted, the L of RFC 4493.
  ASSERT_EQ(Text("macresult"), "7DF76B0C1AB899B33E42F047B91B546F");
  TypeAtEnd("macdata", "6B");
  EXPECT_EQ(Text("macresult"), "");

  // The cipher pages of the other tab keep their results beside an edited key.
  Set("datades", "0123456789ABCDEF");
  Set("keydes", "133457799BBCDFF1");
  Press("Button8");
  ASSERT_EQ(Text("resultdes"), "85E813540F0AB405");
  TypeAtEnd("keydes", "0");
  EXPECT_EQ(Text("resultdes"), "85E813540F0AB405");
}

struct PressCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> inputs;
  const char* button;
  std::vector<std::string> written;
  std::pair<std::string, std::string> refused;  // set before the second press
};

// On each Workbench page: a result, then a refused press, and no result left.
TEST_F(WorkbenchWindowTest, ARefusedPressLeavesNoResultOnAnyPage) {
  const char* const aes_key = "000102030405060708090A0B0C0D0E0F";
  const char* const block = "00112233445566778899AABBCCDDEEFF";
  const PressCase cases[] = {
      {"modes",
       {{"modekey", aes_key}, {"modedata", block}},
       "ButtonModeEncrypt",
       {"modevariant", "modecounts", "moderesult"},
       {"modekey", "0011"}},
      {"convert",
       {{"convertdata", "FF"}},
       "ButtonConvert",
       {"convertresult"},
       {"convertdata", "F"}},
      {"keys",
       {{"keyskey", "0123456789ABCDEF"}},
       "ButtonKeysKcv",
       {"keyskcv", "keyskcvcipher"},
       {"keyskey", "0123456789ABCD"}},
      {"keys combine",
       {{"keyscomp1", "0123456789ABCDEFFEDCBA9876543210"},
        {"keyscomp2", "1F1F1F1F0E0E0E0E0101010180808080"}},
       "ButtonKeysCombine",
       {"keyskcvcipher", "keyscomp1kcv", "keyscomp2kcv", "keyscombined", "keyscombinedkcv",
        "keyscombparity"},
       {"keyscomp2", "1F1F"}},
      {"mac",
       {{"mackey", aes_key}, {"macdata", block}, {"macexpected", "00000000"}},
       "ButtonMacVerify",
       {"macresult", "macverdict"},
       {"macexpected", "00"}},
      {"hash", {{"hashdata", "616263"}}, "ButtonHash", {"hashresult"}, {"hashdata", "6"}},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [field, text] : c.inputs) Set(field, text);
    Press(c.button);
    for (const std::string& field : c.written) ASSERT_NE(Text(field), "") << field;
    boxes_.clear();
    Set(c.refused.first, c.refused.second);
    Press(c.button);
    EXPECT_EQ(boxes_.size(), 1u);
    for (const std::string& field : c.written) EXPECT_EQ(Text(field), "") << field;
  }
}

// The Modes page says what the typed key selects and how many bytes each input holds as the user
// types; a choice from a list empties a result, as an edit does.
TEST_F(WorkbenchWindowTest, ModesShowsTheVariantAsTheKeyIsTypedAndAChoiceEmptiesTheResult) {
  Set("modekey", "");
  Set("modedata", "00112233445566778899AABBCCDDEEFF");
  TypeAtEnd("modekey", "000102030405060708090A0B0C0D0E0F");
  EXPECT_EQ(Text("modevariant"), "AES-128 (16 bytes)");
  EXPECT_EQ(Text("modecounts"), "key 16, IV none, data 16");
  TypeAtEnd("modekey", "1011121314151617");
  EXPECT_EQ(Text("modevariant"), "AES-192 (24 bytes)");
  Press("ButtonModeEncrypt");
  ASSERT_EQ(Text("modecounts"), "key 24, IV none, data 16, result 16");
  ASSERT_NE(Text("moderesult"), "");
  ChooseItem("modemode", "CTR");
  EXPECT_EQ(Text("moderesult"), "");
  EXPECT_EQ(Text("modecounts"), "key 24, IV 16 (zeros), data 16");
}

// The lists the MAC algorithm does not read are greyed on screen.
TEST_F(WorkbenchWindowTest, TheMacAlgorithmGreysTheListsItDoesNotRead) {
  EXPECT_TRUE(Find<QComboBox>("maccipher")->isEnabled());
  EXPECT_FALSE(Find<QComboBox>("machash")->isEnabled());
  ChooseItem("macalgorithm", "HMAC");
  EXPECT_FALSE(Find<QComboBox>("maccipher")->isEnabled());
  EXPECT_TRUE(Find<QComboBox>("machash")->isEnabled());
  EXPECT_FALSE(Find<QComboBox>("macpadding")->isEnabled());
}

// Hex is in a fixed-width font and long hex wraps between groups of four bytes; the text holds
// no line break of its own.
TEST_F(WorkbenchWindowTest, LongHexWrapsBetweenByteGroups) {
  auto* result = Find<QPlainTextEdit>("moderesult");
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(QFontInfo(result->font()).fixedPitch());
  EXPECT_TRUE(QFontInfo(Find<QLineEdit>("keyskey")->font()).fixedPitch());
  std::string hex;
  for (int i = 0; i < 100; ++i) hex += "0123456789ABCDEF";
  Set("moderesult", hex);
  EXPECT_EQ(Text("moderesult"), hex);
  Find<QTabWidget>("C")->setCurrentWidget(Find<QWidget>("TabSheetWorkbench"));
  Find<QTabWidget>("WorkbenchPages")->setCurrentWidget(Find<QWidget>("TabModes"));
  QApplication::processEvents();
  result->grab();  // painting lays the lines out
  const QTextLayout* layout = result->document()->firstBlock().layout();
  ASSERT_GT(layout->lineCount(), 2);
  const int first_line = layout->lineAt(0).textLength();
  EXPECT_GE(first_line, 48);  // at least 24 bytes a line in a 600-pixel field
  for (int i = 0; i < layout->lineCount(); ++i) {
    EXPECT_EQ(layout->lineAt(i).textStart() % 8, 0) << "line " << i;
    if (i + 1 < layout->lineCount()) {
      EXPECT_EQ(layout->lineAt(i).textLength(), first_line) << "line " << i;
    }
  }
}

}  // namespace
}  // namespace tobri
