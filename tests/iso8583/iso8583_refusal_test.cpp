// ISO 8583 refusals and masking as tables: what decode, encode, the fields reader and the
// layout-file reader refuse, in the sentence the user reads, and how masking shows values.
#include <gtest/gtest.h>

#include <string>

#include "iso8583/iso8583_message.h"
#include "iso8583/iso8583_spec.h"
#include "iso8583/iso8583_spec_file.h"
#include "tests/support/hex.h"

namespace tobri::testing {
namespace {

// Copies the characters as bytes unchanged, with no terminator. An empty string gives zero bytes.
Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// A spec file of one field 2 (after the given top-level keys) plus the given fields.
std::string SpecFile(const std::string& top, const std::string& fields) {
  // top is pasted verbatim before "fields", so it must be empty or end in ", ". For example, top
  // "\"bitmap\": \"hex\", " with fields "\"2\": {...}" gives {"bitmap": "hex", "fields": {"2":
  // {...}}}.
  return "{" + top + "\"fields\": {" + fields + "}}";
}

// One message that decoding must refuse, with the spec and length header it is read under.
struct DecodeCase {
  const char* name;
  Iso8583BuiltinSpec spec;
  Iso8583LengthHeader length_header;
  bool hex;  // message in hex, else text
  const char* message;
  // The full sentence, compared exactly.
  const char* refusal;
};

// Short aliases that keep the table rows on few lines.
constexpr auto k87 = Iso8583BuiltinSpec::k87Ascii;
constexpr auto k87Binary = Iso8583BuiltinSpec::k87AsciiBinary;
constexpr auto k87Bcd = Iso8583BuiltinSpec::k87Bcd;
constexpr auto kNone = Iso8583LengthHeader::kNone;

// Offsets count bytes from 0. In EndsInsideField, the 4 MTI characters and 16 bitmap characters
// put field 2's prefix at offset 20. The prefix "10" asks for 10 bytes from offset 22, but the
// 25-character message ends at 25. In hex rows two digits make one byte: in BcdPrefixNibbleAbove9
// the 20 digits before the prefix are 10 bytes, hence offset 10.
const DecodeCase kDecodeCases[] = {
    {"Empty", k87, kNone, false, "", "The message is empty."},
    {"InsideLengthHeader", k87, Iso8583LengthHeader::kAscii4, false, "00",
     "The message ends at offset 2, inside its length header."},
    {"LengthHeaderNotDigits", k87, Iso8583LengthHeader::kAscii4, false, "00x00200",
     "The length header at offset 0 is not 4 ASCII digits."},
    {"LengthHeaderWrong", k87, Iso8583LengthHeader::kBinary2, true, "0005303230303030",
     "The length header at offset 0 says 5 bytes, but 6 follow it."},
    {"InsideMti", k87, kNone, false, "020", "The message ends at offset 3, inside its MTI."},
    {"MtiNotDigits", k87, kNone, false, "02A04000000000000000101234567890",
     "The MTI at offset 0 is not 4 digits."},
    {"BcdMtiNotDigits", k87Bcd, kNone, true, "02A00000000000000000",
     "The MTI at offset 0 is not 4 digits."},
    {"InsidePrimaryBitmap", k87, kNone, false, "02004000",
     "The message ends at offset 8, inside its primary bitmap."},
    {"InsideSecondaryBitmap", k87Binary, kNone, true, "303230308000000000000000000000",
     "The message ends at offset 15, inside its secondary bitmap."},
    {"BitmapNotHex", k87, kNone, false, "020040000000000g0000",
     "The primary bitmap at offset 4 holds byte 67 at offset 15, which is not a hex digit."},
    {"Bit65WithoutTertiaryOrField", k87, kNone, false, "020080000000000000008000000000000000",
     "Bit 65 is set; the spec has no field 65."},
    {"EndsBeforeField", k87, kNone, false, "02004000000000000000",
     "Bit 2 is set, but the message ends at offset 20, before field 2."},
    {"PrefixCut", k87, kNone, false, "020040000000000000001",
     "The length prefix of field 2 at offset 20 is cut short: the message ends at offset 21."},
    {"EndsInsideField", k87, kNone, false, "0200400000000000000010123",
     "Field 2 at offset 20 is cut short: it needs 10 bytes from offset 22, but the message ends "
     "at offset 25."},
    {"PrefixNotDigits", k87, kNone, false, "02004000000000000000x0",
     "The length prefix of field 2 at offset 20 is not 2 ASCII digits."},
    {"PrefixOverMax", k87, kNone, false, "0200400000000000000020",
     "The length prefix of field 2 at offset 20 says 20, more than the field's max of 19."},
    {"BcdPrefixNibbleAbove9", k87Bcd, kNone, true, "020040000000000000001A",
     "The length prefix of field 2 at offset 10 holds byte 1A, which has a nibble above 9."},
    {"DataAfterLastField", k87, kNone, false, "0200000000000200000005xy",
     "The message has 2 bytes after its last field, from offset 22."},
    {"TextNotPrintable", k87Binary, kNone, true,
     "303230300000000000800000"
     "5445524D0130303031",
     "Field 41 at offset 12 holds byte 01 at offset 16, which is not printable ASCII: such data "
     "belongs in a binary field."},
    {"HexFieldNotHex", k87, kNone, false,
     "02000000000000001000"
     "0123456789ABCDEG",
     "Field 52 at offset 20 holds byte 47 at offset 35, which is not a hex digit."},
    {"HexFieldOddLength", Iso8583BuiltinSpec::k93Ascii, kNone, false,
     "02000000000000000800"
     "03ABC",
     "Field 53 at offset 20 holds an odd number of hex characters (3), not whole bytes."},
    {"BcdNibbleAbove9", k87Bcd, kNone, true,
     "02002000000000000000"
     "12345A",
     "Field 3 at offset 10 holds a nibble above 9 (A) at offset 12."},
    {"PadNibbleNotDeclared", k87Bcd, kNone, true,
     "02000000000020000000"
     "031235",
     "Field 35 at offset 10 has the pad nibble 5, not the declared F."},
    {"TlvRefused", k87Binary, kNone, true,
     "30323030"
     "0000000000000200"
     "303033"
     "9F0205",
     "Field 55 at offset 12 does not read as TLV: the value of 9F02 at offset 3 is cut short: its "
     "length is 5, but the data ends at offset 3."},
};

class DecodeRefusals : public ::testing::TestWithParam<DecodeCase> {};

// Besides the exact sentence, a refusal must leave every other output empty: no MTI, bitmap,
// elements or decoded text from a partial read.
TEST_P(DecodeRefusals, OneSentenceAndNothingElse) {
  const DecodeCase& c = GetParam();
  // Hex rows are converted to bytes; text rows are taken byte for byte.
  const Bytes message = c.hex ? HexToBytes(c.message) : Text(c.message);
  const Iso8583Decoding decoding =
      DecodeIso8583(BuiltinIso8583Spec(c.spec), message, c.length_header, true);
  EXPECT_EQ(decoding.refusal, c.refusal);
  EXPECT_EQ(decoding.decoded, "");
  EXPECT_EQ(decoding.mti, "");
  EXPECT_EQ(decoding.bitmap, "");
  EXPECT_TRUE(decoding.elements.empty());
}

// Rows are named for gtest by their name, so each name must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DecodeRefusals, ::testing::ValuesIn(kDecodeCases),
                         [](const ::testing::TestParamInfo<DecodeCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// fields is in one of the reader's two forms: lines of "number value", or a JSON object mapping
// numbers to strings.
struct EncodeCase {
  const char* name;
  Iso8583BuiltinSpec spec;
  const char* mti;
  const char* header;
  const char* fields;
  const char* refusal;
};

const EncodeCase kEncodeCases[] = {
    {"NoSuchField", k87, "0200", "", "65 1", "The spec has no field 65."},
    {"NumberPastAll", k87, "0200", "", "500 1", "The spec has no field 500."},
    {"NumberPastAny", k87, "0200", "", "3 1\n0001234567 1",
     "Line 2 of the fields names element 1234567, which no spec has."},
    {"BitmapBit", k87, "0200", "", "1 00", "Field 1 flags a bitmap, and bitmaps are never typed."},
    {"Twice", k87, "0200", "", "3 1\n003 2", "Field 3 is given twice."},
    {"LineWithoutNumber", k87, "0200", "", "3 1\n\nx3 2",
     "Line 3 of the fields does not start with a number and a blank."},
    {"JsonNotStrings", k87, "0200", "", "{\"3\": 1}",
     "The fields give \"3\" a value that is not a string."},
    {"JsonNotObject", k87, "0200", "", " {\"3\": \"1\"",
     "The fields are not JSON: they break off at byte 11."},
    {"JsonKeyTwice", k87, "0200", "", "{\"3\": \"1\", \"3\": \"2\"}",
     "The fields give \"3\" twice."},
    {"JsonKeyNotNumber", k87, "0200", "", "{\"x\": \"1\"}",
     "The fields have the key \"x\", which is not an element number."},
    {"OverMax", k87, "0200", "", "2 12345678901234567890",
     "Field 2 is 20 characters long, more than its max of 19."},
    {"OverFixedLength", k87, "0200", "", "3 1234567",
     "Field 3 is 7 characters long, more than its length of 6."},
    {"FixedWithoutPad", k87, "0200", "", "41 TERM",
     "Field 41 takes exactly 8 characters and has no pad; 4 were given."},
    {"TextNotAscii", k87, "0200", "",
     "41 TERM\xC3\xA9"
     "01",
     "Field 41 has a character at position 5 that is not printable ASCII, which a text field "
     "does not take."},
    {"BcdNotDigits", k87Bcd, "0200", "", "4 12A",
     "Field 4 has a character at position 3 that is not a decimal digit, which a bcd field does "
     "not take."},
    {"HexNotHex", k87Binary, "0200", "", "52 01234567x9ABCDEF",
     "Field 52 has a character at position 9 that is not a hex digit."},
    {"OddBytes", k87Binary, "0200", "", "55 9F0201000",
     "Field 55 has an odd number of digits (9), where whole bytes are needed."},
    {"NotTlv", k87Binary, "0200", "", "55 9F0205",
     "Field 55 at offset 12 does not read as TLV: the value of 9F02 at offset 3 is cut short: its "
     "length is 5, "
     "but the data ends at offset 3."},
    {"MtiShort", k87, "020", "", "3 1", "The MTI must be 4 digits."},
    {"HeaderWithoutOne", k87, "0200", "ABCD", "3 1",
     "The spec has no header; leave the header empty."},
};

class EncodeRefusals : public ::testing::TestWithParam<EncodeCase> {};

// The reader's refusal is checked first. Only fields it accepts reach EncodeIso8583, whose refusal
// must come with no message bytes and no decoded text. Either way, the sentence the user would
// read is the one compared.
TEST_P(EncodeRefusals, OneSentenceAndNothingElse) {
  const EncodeCase& c = GetParam();
  const Iso8583FieldsReading fields = ParseIso8583Fields(c.fields);
  std::string refusal = fields.refusal;
  if (fields.ok()) {
    const Iso8583Encoded encoded = EncodeIso8583(BuiltinIso8583Spec(c.spec), c.mti, c.header,
                                                 fields.fields, Iso8583LengthHeader::kNone, true);
    EXPECT_TRUE(encoded.message.empty());
    EXPECT_EQ(encoded.decoded, "");
    refusal = encoded.refusal;
  }
  EXPECT_EQ(refusal, c.refusal);
}

INSTANTIATE_TEST_SUITE_P(Table, EncodeRefusals, ::testing::ValuesIn(kEncodeCases),
                         [](const ::testing::TestParamInfo<EncodeCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST(Iso8583Fields, LinesKeepBlanksAndDropCarriageReturns) {
  // Traces the reader's rules. "002  a b \r" gives field 2 with value " a b ": one blank
  // separates, the remaining blanks stay and \r is dropped. The empty line and the line of blanks
  // add no field. "43" has no blank and "41 \r" has only one, so both give empty values.
  const Iso8583FieldsReading reading = ParseIso8583Fields("002  a b \r\n\n  \n43\n41 \r\n");
  ASSERT_TRUE(reading.ok()) << reading.refusal;
  ASSERT_EQ(reading.fields.size(), 3u);
  EXPECT_EQ(reading.fields[0].number, 2);
  EXPECT_EQ(reading.fields[0].value, " a b ");
  EXPECT_EQ(reading.fields[1].number, 43);
  EXPECT_EQ(reading.fields[1].value, "");
  EXPECT_EQ(reading.fields[2].number, 41);
  EXPECT_EQ(reading.fields[2].value, "");
}

// Bytes are placed by offset from 0, characters by position from 1. Byte 1C is the third byte at
// offset 2, and é is the second character, at position 2.
TEST(Iso8583Text, NonPrintableRefused) {
  EXPECT_EQ(WriteIso8583Text(HexToBytes("30311C")).refusal,
            "The message has byte 1C at offset 2, which text cannot show; choose hex.");
  EXPECT_EQ(ReadIso8583Text("0\xC3\xA9x").refusal,
            "The message has a character at position 2 that is not printable ASCII, which text "
            "cannot hold; choose hex.");
}

struct SpecFileCase {
  const char* name;
  const char* json;
  const char* error;
};

// clang-format off
#define FIELD2(members) "{\"fields\": {\"2\": {" members "}}}"
// FIELD2 wraps its members in field 2's object through string-literal concatenation and is
// undefined after the table. NotJson's 11 bytes break off at byte 12, counted as in the fields
// reader. FieldLeadingZero refuses "02", though the fields reader accepts "003". The max rows give
// the ranges 1 to 99 for an LL prefix, 1 to 65535 for a binary LLL prefix and 1 to 999999 for a
// fixed field.
const SpecFileCase kSpecFileCases[] = {
    {"NotJson", "{\"fields\": ", "The spec file f.json is not JSON: it breaks off at byte 12."},
    {"NotObject", "[]", "The spec file f.json is not a JSON object."},
    {"UnknownTopKey", "{\"bitmaps\": \"hex\", \"fields\": {}}",
     "The spec file f.json has an unknown key \"bitmaps\"."},
    {"NoFields", "{}", "The spec file f.json has no \"fields\", which is required."},
    {"BadBitmap", "{\"bitmap\": \"HEX\", \"fields\": {}}",
     "The spec file f.json has \"bitmap\" \"HEX\", which is not one of binary, hex."},
    {"Field1", "{\"fields\": {\"1\": {}}}",
     "In the spec file f.json, \"fields\" has a field \"1\": bit 1 flags the secondary bitmap."},
    {"Field65Tertiary", "{\"tertiary-bitmap\": true, \"fields\": {\"65\": {}}}",
     "In the spec file f.json, \"fields\" has a field \"65\": with a tertiary bitmap, bit 65 flags it."},
    {"Field129", "{\"fields\": {\"129\": {}}}",
     "In the spec file f.json, \"fields\" has a field \"129\", which is not an element number from 2 to 128."},
    {"FieldLeadingZero", "{\"fields\": {\"02\": {}}}",
     "In the spec file f.json, \"fields\" has a field \"02\", which is not an element number from 2 to 128."},
    {"UnknownFieldKey", FIELD2("\"encoding\": \"ascii\", \"prefix\": \"fixed\", \"max\": 2, \"lenght\": 2"),
     "In the spec file f.json, field 2 has an unknown key \"lenght\"."},
    {"NoEncoding", FIELD2("\"prefix\": \"fixed\", \"max\": 2"),
     "In the spec file f.json, field 2 has no \"encoding\", which is required."},
    {"BadEncoding", FIELD2("\"encoding\": \"asci\", \"prefix\": \"fixed\", \"max\": 2"),
     "In the spec file f.json, field 2 has \"encoding\" \"asci\", which is not one of ascii, ebcdic, bcd, binary, hex."},
    {"NoPrefixEncoding", FIELD2("\"encoding\": \"ascii\", \"prefix\": \"LL\", \"max\": 2"),
     "In the spec file f.json, field 2 has no \"prefix-encoding\", which is required."},
    {"PrefixEncodingOnFixed", FIELD2("\"encoding\": \"ascii\", \"prefix\": \"fixed\", \"prefix-encoding\": \"ascii\", \"max\": 2"),
     "In the spec file f.json, field 2 has \"prefix-encoding\", which only a variable field takes."},
    {"MaxOverPrefix", FIELD2("\"encoding\": \"ascii\", \"prefix\": \"LL\", \"prefix-encoding\": \"bcd\", \"max\": 100"),
     "In the spec file f.json, field 2 has \"max\" 100, which is not a whole number from 1 to 99."},
    {"MaxOverBinaryPrefix", FIELD2("\"encoding\": \"ascii\", \"prefix\": \"LLL\", \"prefix-encoding\": \"binary\", \"max\": 65536"),
     "In the spec file f.json, field 2 has \"max\" 65536, which is not a whole number from 1 to 65535."},
    {"MaxZero", FIELD2("\"encoding\": \"ascii\", \"prefix\": \"fixed\", \"max\": 0"),
     "In the spec file f.json, field 2 has \"max\" 0, which is not a whole number from 1 to 999999."},
    {"MaxNotWhole", FIELD2("\"encoding\": \"ascii\", \"prefix\": \"fixed\", \"max\": 2.5"),
     "In the spec file f.json, field 2 has \"max\" 2.5, which is not a whole number from 1 to 999999."},
    {"OddHex", FIELD2("\"encoding\": \"hex\", \"prefix\": \"fixed\", \"max\": 15"),
     "In the spec file f.json, field 2 has \"max\" 15, but a fixed hex field's length must be even."},
    {"NibblesOnText", FIELD2("\"encoding\": \"ascii\", \"count\": \"nibbles\", \"prefix\": \"fixed\", \"max\": 2"),
     "In the spec file f.json, field 2 has \"count\" \"nibbles\", which only a bcd or binary field takes."},
    {"PadNotHex", FIELD2("\"encoding\": \"bcd\", \"prefix\": \"fixed\", \"max\": 2, \"pad\": {\"side\": \"left\", \"char\": \"G\"}"),
     "In the spec file f.json, field 2's \"pad\" has \"char\" \"G\", which is not one hex digit (a bcd field)."},
    {"PadSide", FIELD2("\"encoding\": \"ascii\", \"prefix\": \"fixed\", \"max\": 2, \"pad\": {\"side\": \"up\", \"char\": \" \"}"),
     "In the spec file f.json, field 2's \"pad\" has \"side\" \"up\", which is not one of left, right."},
    {"TlvOnText", FIELD2("\"encoding\": \"ascii\", \"prefix\": \"fixed\", \"max\": 2, \"subfields\": {\"format\": \"tlv\"}"),
     "In the spec file f.json, field 2's \"subfields\" has \"format\" \"tlv\", which only a binary or hex field counted in bytes takes."},
    {"SubfieldsShort", FIELD2("\"encoding\": \"ascii\", \"prefix\": \"fixed\", \"max\": 4, \"subfields\": {\"format\": \"positional\", \"fields\": [{\"id\": \"1\", \"length\": 3}]}"),
     "In the spec file f.json, field 2's \"subfields\" has subfields of 3 characters together, not the field's shown length of 4."},
    {"SubfieldIdTwice", FIELD2("\"encoding\": \"ascii\", \"prefix\": \"fixed\", \"max\": 4, \"subfields\": {\"format\": \"positional\", \"fields\": [{\"id\": \"a\", \"length\": 2}, {\"id\": \"a\", \"length\": 2}]}"),
     "In the spec file f.json, field 2, subfield 2, has \"id\" \"a\", which an earlier subfield has."},
    {"SubfieldIdLong", FIELD2("\"encoding\": \"ascii\", \"prefix\": \"fixed\", \"max\": 4, \"subfields\": {\"format\": \"positional\", \"fields\": [{\"id\": \"123456789\", \"length\": 4}]}"),
     "In the spec file f.json, field 2, subfield 1, has \"id\" \"123456789\", which is not 1 to 8 letters or digits."},
    {"MaskNotBool", FIELD2("\"encoding\": \"ascii\", \"prefix\": \"fixed\", \"max\": 2, \"mask\": \"yes\""),
     "In the spec file f.json, field 2 has \"mask\" that is not true or false."},
    {"HeaderTooLong", "{\"header\": {\"encoding\": \"binary\", \"length\": 65}, \"fields\": {}}",
     "In the spec file f.json, \"header\" has \"length\" 65, which is not a whole number from 1 to 64."},
};
#undef FIELD2
// clang-format on

class SpecFileErrors : public ::testing::TestWithParam<SpecFileCase> {};

TEST_P(SpecFileErrors, NameTheFileTheFieldAndTheMember) {
  // The second argument is only the file name that the sentences show; the JSON comes from the
  // first.
  const Iso8583SpecReading reading = ParseIso8583Spec(GetParam().json, "f.json");
  EXPECT_EQ(reading.error, GetParam().error);
  // A refused file yields no spec at all, not a partly filled one.
  EXPECT_FALSE(reading.spec.has_value());
}

INSTANTIATE_TEST_SUITE_P(Table, SpecFileErrors, ::testing::ValuesIn(kSpecFileCases),
                         [](const ::testing::TestParamInfo<SpecFileCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST(Iso8583SpecFile, MissingFileNamed) {
  // Reading a path that cannot be opened is refused with the path named as it was given.
  EXPECT_EQ(ReadIso8583SpecFile("/nonexistent/x.json").error,
            "The spec file /nonexistent/x.json cannot be read.");
}

struct MaskCase {
  const char* value;
  const char* masked;
};

// The rows trace the rule. Values of up to 4 characters stay as they are. From 5 to 10 characters
// only the last four show: "12345" becomes "*2345", and at 10 keeping the first six and last four
// would hide nothing. From 11 characters the first six and last four show: "12345678901" keeps
// "123456" and "8901" around one star.
const MaskCase kMaskCases[] = {
    {"", ""},
    {"123", "123"},
    {"1234", "1234"},
    {"12345", "*2345"},
    {"1234567890", "******7890"},
    {"12345678901", "123456*8901"},
    {"4761739001010119", "476173******0119"},
    {"4761739001010119D25122011143804400000", "476173***************************0000"},
};

TEST(Iso8583Mask, KeepsFirstSixAndLastFourOrOnlyLastFour) {
  // The value is streamed so a failure names the input that was masked wrongly.
  for (const MaskCase& c : kMaskCases) EXPECT_EQ(MaskIso8583Value(c.value), c.masked) << c.value;
}

// Which values masking hides, under a layout file that unmarks 2 and marks 48 with subfields.
TEST(Iso8583Mask, SpecFileMarksAndUnmarksFieldsAndTlvTagsAreMasked) {
  // The layout marks field 2 with "mask": false, leaves 35 unmarked, marks 48 true with two
  // positional subfields, and reads 55 as TLV.
  const Iso8583SpecReading reading = ParseIso8583Spec(
      SpecFile(
          "\"bitmap\": \"hex\", ",
          "\"2\": {\"encoding\": \"ascii\", \"prefix\": \"LL\", \"prefix-encoding\": \"ascii\", "
          "\"max\": 19, \"mask\": false},"
          "\"35\": {\"encoding\": \"ascii\", \"prefix\": \"LL\", \"prefix-encoding\": \"ascii\", "
          "\"max\": 37},"
          "\"48\": {\"encoding\": \"ascii\", \"prefix\": \"fixed\", \"max\": 6, \"mask\": true, "
          "\"subfields\": {\"format\": \"positional\", \"fields\": [{\"id\": \"A\", \"length\": 2, "
          "\"description\": \"Kind\"}, {\"id\": \"B\", \"length\": 4}]}},"
          "\"55\": {\"encoding\": \"binary\", \"prefix\": \"LLL\", \"prefix-encoding\": \"ascii\", "
          "\"max\": 255, \"subfields\": {\"format\": \"tlv\"}}"),
      "m.json");
  ASSERT_TRUE(reading.spec) << reading.error;
  // The JSON form of the fields. Field 55 is given as hex digits because the layout makes it
  // binary.
  const Iso8583FieldsReading fields = ParseIso8583Fields(
      "{\"2\": \"4761739001010119\", \"35\": \"4761739001010119=2512\", \"48\": \"AB1234\", "
      "\"55\": \"5A0847617390010101199F6B03123456570212349F020101\"}");
  ASSERT_TRUE(fields.ok()) << fields.refusal;
  const Iso8583Encoded encoded =
      EncodeIso8583(*reading.spec, "0100", "", fields.fields, Iso8583LengthHeader::kNone, true);
  ASSERT_TRUE(encoded.ok()) << encoded.refusal;
  // Field 2 shows in full. Field 35's 21 characters keep "476173" and "2512" around 11 stars.
  // Field 48's 6 characters keep only the last four, while its subfields are starred whole. In 55,
  // the lengths count bytes, 8 for 16 hex digits. Tags 5A and 9F6B are masked like other values,
  // and 57 and 9F02 show as they are.
  EXPECT_EQ(encoded.decoded,
            "MTI 0100\n"
            "BITMAP 4000000020010200\n"
            "002 (16) 4761739001010119\n"
            "035 (21) 476173***********2512\n"
            "048 (6) **1234\n"
            "  A (2) **  Kind\n"
            "  B (4) ****\n"
            "055 (24)\n"
            "  5A (8) 476173******0119  Application Primary Account Number (PAN)\n"
            "  9F6B (3) **3456\n"
            "  57 (2) 1234  Track 2 Equivalent Data\n"
            "  9F02 (1) 01  Amount, Authorised (Numeric)");
}

// A header, an EBCDIC MTI, a third bitmap and a subfield a value ends inside.
TEST(Iso8583Decode, HeaderEbcdicTertiaryAndShortSubfield) {
  // A 5-byte binary header, an EBCDIC MTI and a tertiary bitmap. The tertiary bitmap is what lets
  // field 130 exist. Field 3's three subfields of 2 characters fill its max of 6.
  const Iso8583SpecReading reading = ParseIso8583Spec(
      SpecFile(
          "\"mti\": \"ebcdic\", \"bitmap\": \"binary\", \"tertiary-bitmap\": true, "
          "\"header\": {\"encoding\": \"binary\", \"length\": 5, \"description\": \"TPDU\"}, ",
          "\"3\": {\"encoding\": \"ascii\", \"prefix\": \"LL\", \"prefix-encoding\": \"ebcdic\", "
          "\"max\": 6, \"subfields\": {\"format\": \"positional\", \"fields\": [{\"id\": \"1\", "
          "\"length\": 2}, {\"id\": \"2\", \"length\": 2}, {\"id\": \"3\", \"length\": 2}]}},"
          "\"130\": {\"description\": \"Extra\", \"encoding\": \"ebcdic\", \"prefix\": \"L\", "
          "\"prefix-encoding\": \"binary\", \"max\": 9}"),
      "t.json");
  ASSERT_TRUE(reading.spec) << reading.error;
  // The text form of the fields. Field 3 gets only 3 characters, which its LL prefix allows, so
  // its value ends inside the second subfield.
  const Iso8583FieldsReading fields = ParseIso8583Fields("3 123\n130 Ab");
  const Iso8583Encoded encoded = EncodeIso8583(*reading.spec, "0800", "6000010000", fields.fields,
                                               Iso8583LengthHeader::kNone, false);
  ASSERT_TRUE(encoded.ok()) << encoded.refusal;
  // The expected bytes come in the order header, MTI, three 8-byte bitmaps, field 3 with its
  // prefix, then field 130 with its prefix.
  EXPECT_EQ(BytesToHex(encoded.message),
            "6000010000"
            "F0F8F0F0"
            "A000000000000000"
            "8000000000000000"
            "4000000000000000"
            "F0F3313233"
            "02C182");
  // The decoded text shows subfield 2 with the 1 character left and omits subfield 3, which the
  // value never reaches. The header's hex heads the output, and the three bitmaps are joined on
  // one line.
  EXPECT_EQ(encoded.decoded,
            "HEADER 6000010000\n"
            "MTI 0800\n"
            "BITMAP A0000000000000008000000000000000"
            "4000000000000000\n"
            "003 (3) 123\n"
            "  1 (2) 12\n"
            "  2 (1) 3\n"
            "130 (2) Ab  Extra");
  // The same fields with a header of 8 hex digits are refused, because the layout's header of 5
  // bytes needs exactly 10 digits.
  EXPECT_EQ(EncodeIso8583(*reading.spec, "0800", "60000100", fields.fields,
                          Iso8583LengthHeader::kNone, false)
                .refusal,
            "The header must be 5 bytes (10 hex digits); 8 digits were given.");
}

}  // namespace
}  // namespace tobri::testing
