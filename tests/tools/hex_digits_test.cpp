// The hex codec and the digit reader every page reads its fields through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/digits.h"
#include "tools/hex.h"

namespace tobri {
namespace {

TEST(BytesToHex, TwoUpperCaseDigitsAByte) {
  EXPECT_EQ(BytesToHex(std::vector<uint8_t>{}), "");
  EXPECT_EQ(BytesToHex(std::vector<uint8_t>{0x00, 0x0F, 0xA5, 0xFF}), "000FA5FF");
}

// Hex as people copy it: the separators the Workbench fields forgive, a 0x before a group.
TEST(HexToBytes, ForgivesSeparatorsAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"", true, {}},
      {"00ff", true, {0x00, 0xFF}},
      {"01 23\t45\r\n67:89-ab,CD", true, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD}},
      {"0x0102 0XFF", true, {0x01, 0x02, 0xFF}},
      {"0 1", true, {0x01}},  // a lone 0 opening a group is a digit
      {"00", true, {0x00}},
      {"0x", true, {}},
      {"012", false, {}},
      {"01g2", false, {}},
      {"01x2", false, {}},
      {"01.23", false, {}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = {0xEE};
    EXPECT_EQ(HexToBytes(c.text, bytes), c.ok) << c.text;
    EXPECT_EQ(bytes, c.bytes) << c.text;
  }
}

TEST(HexDigitValue, EveryCharacter) {
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    const std::string digits = "0123456789abcdef";
    const size_t lower = digits.find(static_cast<char>(c >= 'A' && c <= 'F' ? c + 32 : c));
    EXPECT_EQ(HexDigitValue(ch), lower != std::string::npos ? int(lower) : -1) << c;
  }
}

TEST(WithoutBlanks, DropsBlanksAndKeepsTheRest) {
  EXPECT_EQ(WithoutBlanks("4012 3456\t7890\r\n9 "), "4012345678909");
  EXPECT_EQ(WithoutBlanks("12-3a"), "12-3a");
  EXPECT_EQ(FindNonDigit("12 34"), std::string_view::npos);
  EXPECT_EQ(FindNonDigit("12 3a"), 4u);
  EXPECT_EQ(FindNonDigit("-1"), 0u);
}

}  // namespace
}  // namespace tobri
