// The tag dictionary compiled from payments/emv_tags.tsv: names as EMV Book 3 prints them, and
// every tag the TLV page is expected to name.
#include "payments/emv_tags.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/hex.h"

namespace tobri::testing {
namespace {

std::string NameOf(const char* tag) {
  const Bytes bytes = HexToBytes(tag);
  return std::string(EmvTagName(bytes));
}

TEST(EmvTagNames, AreTheBooksNames) {
  EXPECT_EQ(NameOf("9F26"), "Application Cryptogram");
  EXPECT_EQ(NameOf("9F36"), "Application Transaction Counter (ATC)");
  EXPECT_EQ(NameOf("9C"), "Transaction Type");
  EXPECT_EQ(NameOf("9F02"), "Amount, Authorised (Numeric)");
  EXPECT_EQ(NameOf("5F34"), "Application Primary Account Number (PAN) Sequence Number");
  EXPECT_EQ(NameOf("BF0C"), "File Control Information (FCI) Issuer Discretionary Data");
}

TEST(EmvTagNames, AreEmptyForAnUnknownTag) {
  EXPECT_EQ(NameOf("9F8201"), "");
  EXPECT_EQ(NameOf("DF01"), "");
  EXPECT_EQ(NameOf(""), "");
  EXPECT_EQ(NameOf("9F"), "");
}

// The data elements of EMV Book 3 and ISO/IEC 7816 that the TLV page must name.
const char* const kNamedTags[] = {
    "4F",   "50",   "57",   "5A",   "5F20", "5F24", "5F25", "5F28", "5F2A", "5F2D", "5F30",
    "5F34", "61",   "6F",   "70",   "77",   "80",   "82",   "84",   "87",   "88",   "8A",
    "8C",   "8D",   "8E",   "8F",   "90",   "92",   "93",   "94",   "95",   "9A",   "9B",
    "9C",   "9D",   "9F02", "9F03", "9F06", "9F07", "9F08", "9F09", "9F0D", "9F0E", "9F0F",
    "9F10", "9F11", "9F12", "9F1A", "9F1E", "9F1F", "9F21", "9F26", "9F27", "9F32", "9F33",
    "9F34", "9F35", "9F36", "9F37", "9F38", "9F42", "9F44", "9F45", "9F46", "9F47", "9F48",
    "9F49", "9F4A", "9F4B", "9F4C", "9F4D", "9F4E", "9F6E", "A5",   "BF0C",
};

TEST(EmvTagNames, CoverTheTagsThePageNames) {
  for (const char* tag : kNamedTags) EXPECT_NE(NameOf(tag), "") << tag;
}

}  // namespace
}  // namespace tobri::testing
