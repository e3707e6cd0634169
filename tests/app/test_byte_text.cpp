// How the Workbench pages read and write bytes: forgiving hex, text and Base64, and the
// messages of what they refuse.
#include <gtest/gtest.h>

#include "app/workbench/byte_reader.h"
#include "app/workbench/byte_text.h"
#include "tests/support/cuts.h"
#include "tests/support/hex.h"

namespace tobri {
namespace {

using testing::BytesToHex;

struct ReadCase {
  ByteFormat format;
  const char* text;
  const char* hex;    // the bytes read, when read
  const char* error;  // "" when read
};

const ReadCase kReadCases[] = {
    {ByteFormat::kHex, "00112233", "00112233", ""},
    {ByteFormat::kHex, "", "", ""},
    {ByteFormat::kHex, "de:ad-BE,ef", "DEADBEEF", ""},
    {ByteFormat::kHex, "0x0102 0x03 0X04", "01020304", ""},
    {ByteFormat::kHex, " 01\t02\r\n03\n", "010203", ""},
    {ByteFormat::kHex, "0x", "", ""},
    {ByteFormat::kHex, "010x02", "", "Data: 'x' at position 4 is not a hex digit."},
    {ByteFormat::kHex, "0123g5", "", "Data: 'g' at position 5 is not a hex digit."},
    {ByteFormat::kHex, "é1", "", "Data: 'é' at position 1 is not a hex digit."},
    {ByteFormat::kHex, "ab cd é", "", "Data: 'é' at position 7 is not a hex digit."},
    {ByteFormat::kHex, "abc", "", "Data has 3 hex digits; whole bytes need an even number."},
    {ByteFormat::kText, "abc", "616263", ""},
    {ByteFormat::kText, "a\r\nb\nc\r", "610A620A630D", ""},
    {ByteFormat::kText, "é", "C3A9", ""},
    {ByteFormat::kText, "ab\xFF", "",
     "Data is not valid UTF-8 text: byte 3 of 3 is FF. Give bytes like these as hex or Base64."},
    {ByteFormat::kBase64, "Zm9v\r\nYmE=", "666F6F6261", ""},
    {ByteFormat::kBase64, "Zm9v!", "", "Data: '!' at position 5 is not a Base64 character."},
    {ByteFormat::kBase64, "Zm=9", "",
     "Data: the padding '=' at position 3 comes before the end of the Base64 text."},
    {ByteFormat::kBase64, "Zm9vY", "",
     "Data: Base64 comes in groups of 4 characters; the last group has only 1."},
    // Shapes whose parts a piece may end between.
    {ByteFormat::kHex, "0 0", "00", ""},
    {ByteFormat::kHex, "ab 0x\xE2\x82\xAC", "",
     "Data: '\xE2\x82\xAC' at position 6 is not a hex digit."},
    {ByteFormat::kText, "a\r\r\nb\xE2\x82\xAC", "610D0A62E282AC", ""},
    {ByteFormat::kText, "ab\xE2\x82", "",
     "Data is not valid UTF-8 text: byte 3 of 4 is E2. Give bytes like these as hex or Base64."},
    {ByteFormat::kText,
     "\xE2\x82"
     "A\r\n",
     "",
     "Data is not valid UTF-8 text: byte 1 of 4 is E2. Give bytes like these as hex or Base64."},
    {ByteFormat::kBase64, "Zg=\r\n=", "66", ""},
    {ByteFormat::kBase64, "Zg== Zg", "", "Data: 'Z' at position 6 is not a Base64 character."},
    {ByteFormat::kBase64, "Zm9v\xE2\x82\xAC", "",
     "Data: '\xE2\x82\xAC' at position 5 is not a Base64 character."},
    {ByteFormat::kBase64, "Zg=A", "",
     "Data: the padding '=' at position 3 comes before the end of the Base64 text."},
};

TEST(ByteText, ReadsForgivinglyAndRefusesWithPosition) {
  for (const ReadCase& c : kReadCases) {
    const ReadBytes read = ReadBytesAs(c.format, c.text, "Data");
    EXPECT_EQ(read.error, c.error) << c.text;
    if (read.ok()) {
      EXPECT_EQ(BytesToHex(read.bytes), c.hex) << c.text;
    }
  }
}

// A long text is read a buffer at a time, and a buffer may end anywhere: between the two pieces
// of every cut, and in pieces of one byte, the reader gives the bytes and the message of the
// whole text.
ReadBytes ReadInPieces(const ReadCase& c, const std::vector<size_t>& cuts) {
  ByteReader reader(c.format, "Data");
  ReadBytes out;
  auto keep = [&out](std::span<const uint8_t> bytes) {
    out.bytes.insert(out.bytes.end(), bytes.begin(), bytes.end());
  };
  const std::string_view text = c.text;
  size_t from = 0;
  for (size_t cut : cuts) {
    keep(reader.Feed(text.substr(from, cut - from)));
    from = cut;
  }
  keep(reader.Feed(text.substr(from)));
  keep(reader.Finish());
  out.error = reader.error();
  return out;
}

TEST(ByteText, ReadsInPiecesAsWhole) {
  for (const ReadCase& c : kReadCases) {
    const size_t size = std::string_view(c.text).size();
    for (const std::vector<size_t>& cuts : ::testing::WaysToCut(size)) {
      const ReadBytes read = ReadInPieces(c, cuts);
      const std::string where = std::string(c.text) + " cut at " + ::testing::PrintToString(cuts);
      EXPECT_EQ(read.error, c.error) << where;
      if (read.ok()) {
        EXPECT_EQ(BytesToHex(read.bytes), c.hex) << where;
      }
    }
  }
}

TEST(ByteText, WritesHexTextAndBase64) {
  const std::vector<uint8_t> hello = {'h', 0xC3, 0xA9, '!'};
  EXPECT_EQ(WriteBytesAs(ByteFormat::kHex, hello).text, "68C3A921");
  EXPECT_EQ(WriteBytesAs(ByteFormat::kText, hello).text, "hé!");
  EXPECT_EQ(WriteBytesAs(ByteFormat::kBase64, hello).text, "aMOpIQ==");
  const WrittenText bad = WriteBytesAs(ByteFormat::kText, std::vector<uint8_t>{'a', 0xC3, 0x28});
  EXPECT_EQ(bad.text, "");
  EXPECT_EQ(bad.error,
            "The result is not valid UTF-8 text: byte 2 of 3 is C3. Show it as hex or Base64.");
}

TEST(ByteText, FormatsByTheirItems) {
  EXPECT_EQ(ByteFormatNamed("hex"), ByteFormat::kHex);
  EXPECT_EQ(ByteFormatNamed("text"), ByteFormat::kText);
  EXPECT_EQ(ByteFormatNamed("Base64"), ByteFormat::kBase64);
  EXPECT_EQ(CountBytes(1), "1 byte");
  EXPECT_EQ(CountBytes(16), "16 bytes");
}

}  // namespace
}  // namespace tobri
