// PIN blocks: every case of tests/vectors/payments/pin_blocks.json through the engine, a round
// trip per format over PINs, PAN lengths, fills and key lengths, the refusals with their wording,
// and arbitrary blocks through the reader.
#include "payments/pin_block.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri::testing {
namespace {

// One row of the vector file with the name of the group it came from; the group is kept only for
// printing.
struct PinBlockCase {
  std::string group;
  nlohmann::json row;
};

// Lets the test framework print a failing case as its group and the row's JSON instead of raw
// bytes.
void PrintTo(const PinBlockCase& c, std::ostream* os) {
  *os << c.group << ": " << c.row.dump();
}

// Flattens every case of every group into one list, in file order.
std::vector<PinBlockCase> LoadPinBlockCases() {
  std::vector<PinBlockCase> cases;
  const nlohmann::json vectors = LoadVectorFile("payments/pin_blocks.json");
  for (const auto& group : vectors.at("groups")) {
    for (const auto& row : group.at("cases")) cases.push_back({group.at("name"), row});
  }
  return cases;
}

std::string Text(const nlohmann::json& row, const char* name) {
  // Gives the row's string under name, or an empty string when the row lacks it; a present value
  // that is not a string throws.
  return row.value(name, "");
}

// The row's value of name, where it gives one, against what the engine made.
void ExpectGiven(const nlohmann::json& row, const char* name, std::span<const uint8_t> made) {
  // Rows publish only some of the intermediate steps; a step the row does not give is not
  // compared.
  if (row.contains(name)) {
    EXPECT_EQ(BytesToHex(made), Text(row, name)) << name;
  }
}

// IBM's format 3 example gives the PAN field, not the PAN: its 12 digits with any check digit.
std::string PanOf(const nlohmann::json& row) {
  // A row giving the PAN field instead of a PAN (format 3 only) is turned back into a PAN: the
  // four leading zero digits are dropped and a "0" is appended as check digit. "0000789012345678"
  // gives "7890123456780", whose 12 digits before the check digit rebuild the same field.
  if (row.contains("pan")) return row.at("pan");
  if (row.contains("pan_field") && row.at("format") == 3) {
    return Text(row, "pan_field").substr(4) + "0";
  }
  // A row with neither gives an empty PAN.
  return "";
}

class PublishedPinBlock : public ::testing::TestWithParam<PinBlockCase> {};

TEST_P(PublishedPinBlock, MatchesEveryGivenStep) {
  const nlohmann::json& row = GetParam().row;
  const int format = row.at("format");
  const std::string pan = PanOf(row);
  // When a row gives both, "random" wins over "fill".
  const std::string fill = row.contains("random") ? Text(row, "random") : Text(row, "fill");
  // A row without a key gives an empty key, which selects clear encoding below instead of
  // encryption.
  const Bytes key = HexToBytes(Text(row, "key"));

  if (!row.contains("pin")) {  // a format 4 PAN field alone
    std::vector<uint8_t> field;
    // MakePanField returns a falsy value on success, like the other engine calls here.
    ASSERT_FALSE(MakePanField(format, pan, field));
    EXPECT_EQ(BytesToHex(field), Text(row, "pan_field"));
    return;
  }
  const std::string pin = row.at("pin");
  // Rows marked "decode" give only a block to read; they skip building and go straight to the
  // reading steps below.
  if (Text(row, "direction") != "decode") {
    PinBlockSteps steps;
    const PinBlockInput input{format, pin, pan, fill};
    const PinBlockRefusal refusal =
        key.empty() ? EncodePinBlock(input, steps) : EncryptPinBlock(input, key, steps);
    ASSERT_FALSE(refusal) << DescribePinBlockRefusal(refusal);
    ExpectGiven(row, "pin_field", steps.pin_field);
    ExpectGiven(row, "pan_field", steps.pan_field);
    ExpectGiven(row, "pin_block", steps.pin_block);
    ExpectGiven(row, "encrypted_pin_block", steps.encrypted_pin_block);
  }
  // One result object serves both reads; decryption overwrites what decoding wrote.
  PinBlockSteps read;
  if (row.contains("pin_block")) {
    // The clear block is read back with the same PAN, and the format must come back from the block
    // itself.
    const PinBlockRefusal refusal = DecodePinBlock(HexToBytes(row.at("pin_block")), pan, read);
    ASSERT_FALSE(refusal) << DescribePinBlockRefusal(refusal);
    EXPECT_EQ(read.pin, pin);
    EXPECT_EQ(read.format, format);
  }
  if (row.contains("encrypted_pin_block")) {
    const PinBlockRefusal refusal =
        DecryptPinBlock(key, HexToBytes(row.at("encrypted_pin_block")), pan, read);
    ASSERT_FALSE(refusal) << DescribePinBlockRefusal(refusal);
    EXPECT_EQ(read.pin, pin);
    EXPECT_EQ(read.format, format);
    // After decryption the recovered PIN field is compared too, which for format 4 is the step the
    // row publishes.
    ExpectGiven(row, "pin_field", read.pin_field);
  }
}

// No name generator is given, so cases are numbered; PrintTo identifies them in failures.
INSTANTIATE_TEST_SUITE_P(Vectors, PublishedPinBlock, ::testing::ValuesIn(LoadPinBlockCases()));

// Encrypt then decrypt, and decode the clear block, for every format over PINs of the shortest,
// a middle and the longest length, PANs from the shortest each format takes to 19 digits, fills
// drawn from a fixed seed, and every key length.
TEST(PinBlockRoundTrip, GivesThePinBack) {
  // PIN lengths 4, 4, 5, 9 and 12, covering both ends of the allowed range.
  const std::vector<std::string> pins = {"0000", "1234", "98765", "000000001", "123456789012"};
  // PANs of 1, 2, 13, 16 and 19 digits.
  const std::vector<std::string> pans = {"1", "41", "4012345678909", "4111111111111111",
                                         "1234567890123456789"};
  // A fixed seed makes every fill and key reproducible; the values depend on the order of draws,
  // so adding a draw anywhere shifts all later ones.
  std::mt19937 random(9564);
  for (int format = 0; format <= 4; ++format) {
    // Format 4 enciphers with AES keys of 16, 24 or 32 bytes; the other formats with triple DES
    // keys of 16 or 24 bytes.
    const std::vector<size_t> key_lengths =
        format == 4 ? std::vector<size_t>{16, 24, 32} : std::vector<size_t>{16, 24};
    for (const std::string& pin : pins) {
      for (const std::string& pan : pans) {
        // A one-digit PAN is tried only under format 4, the only format whose refusal table allows
        // a PAN of one digit.
        if (pan.size() == 1 && format != 4) continue;
        // The engine says how many random bytes the format needs for this PIN, and
        // FillFromRandomBytes turns them into fill text: format 3 with a 4-digit PIN takes 10
        // bytes, format 4 takes 8.
        std::vector<uint8_t> bytes(PinBlockRandomBytes(format, pin.size()));
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        const std::string fill = FillFromRandomBytes(format, bytes);
        for (size_t key_length : key_lengths) {
          Bytes key(key_length);
          for (uint8_t& b : key) b = static_cast<uint8_t>(random());
          // Every input, key included, is attached to any failure inside this scope so a failing
          // combination can be rerun.
          SCOPED_TRACE("format " + std::to_string(format) + ", PIN " + pin + ", PAN " + pan +
                       ", fill " + fill + ", key " + BytesToHex(key));
          PinBlockSteps made;
          const PinBlockRefusal refusal = EncryptPinBlock({format, pin, pan, fill}, key, made);
          ASSERT_FALSE(refusal) << DescribePinBlockRefusal(refusal);
          PinBlockSteps read;
          // Decryption is given the same PAN; the format must be recovered from the block, not
          // passed in.
          ASSERT_FALSE(DecryptPinBlock(key, made.encrypted_pin_block, pan, read));
          EXPECT_EQ(read.pin, pin);
          EXPECT_EQ(read.format, format);
          EXPECT_EQ(read.pin_field, made.pin_field);
          // For format 4 only the PIN field is compared; the clear block and its keyless decoding
          // are checked for formats 0 to 3.
          if (format == 4) continue;
          EXPECT_EQ(read.pin_block, made.pin_block);
          PinBlockSteps decoded;
          ASSERT_FALSE(DecodePinBlock(made.pin_block, pan, decoded));
          EXPECT_EQ(decoded.pin, pin);
        }
      }
    }
  }
}

// The formats 0 and 3 PAN field takes the 12 digits before the check digit, zeros on the left of
// a shorter PAN (ISO 9564-1); format 4 keeps the whole PAN.
TEST(PanField, RightmostDigitsBeforeTheCheckDigit) {
  // Format 0, PAN "41": dropping the check digit leaves "4", padded to twelve digits after four
  // zeros. Format 3 with 19 digits drops the final 9 and keeps the rightmost twelve,
  // "789012345678". Format 4 writes 0, the twelve digits, then zeros up to 32 nibbles.
  const struct {
    int format;
    const char* pan;
    const char* field;
  } cases[] = {
      {0, "41", "0000000000000004"},
      {0, "4012345678909", "0000401234567890"},
      {3, "1234567890123456789", "0000789012345678"},
      {4, "123456789012", "01234567890120000000000000000000"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> field;
    ASSERT_FALSE(MakePanField(c.format, c.pan, field)) << c.pan;
    EXPECT_EQ(BytesToHex(field), c.field) << "format " << c.format << ", PAN " << c.pan;
  }
  // The field starts non-empty to show that a format without a PAN field clears it and still
  // reports no fault.
  std::vector<uint8_t> field = {1};
  EXPECT_FALSE(MakePanField(1, "", field));
  EXPECT_TRUE(field.empty());
}

TEST(PinBlockFill, DigitsTheFormatAllows) {
  // An 8-byte block is 16 nibbles, two of them control and length. Format 1 with 6 PIN digits
  // leaves 16 − 2 − 6 = 8 fill digits, format 3 with 12 leaves 2, and formats 0 and 2 take none. A
  // 13-digit PIN gives 0, not a wrapped count.
  EXPECT_EQ(PinBlockFillDigits(0, 4), 0u);
  EXPECT_EQ(PinBlockFillDigits(1, 6), 8u);
  EXPECT_EQ(PinBlockFillDigits(2, 12), 0u);
  EXPECT_EQ(PinBlockFillDigits(3, 12), 2u);
  EXPECT_EQ(PinBlockFillDigits(4, 4), 16u);
  EXPECT_EQ(PinBlockFillDigits(3, 13), 0u);
  // Format 3 needs one random byte per fill digit (10 for a 4-digit PIN); format 4 needs 8 bytes
  // for its 16 hex digits.
  EXPECT_EQ(PinBlockRandomBytes(3, 4), 10u);
  EXPECT_EQ(PinBlockRandomBytes(4, 4), 8u);

  // All 256 byte values, so every possible input byte is mapped.
  std::vector<uint8_t> every_byte(256);
  for (size_t i = 0; i < every_byte.size(); ++i) every_byte[i] = static_cast<uint8_t>(i);
  const std::string format3 = FillFromRandomBytes(3, every_byte);
  ASSERT_EQ(format3.size(), 256u);
  // Format 3 turns each byte into one of A to F, whatever its value.
  EXPECT_EQ(format3.find_first_not_of("ABCDEF"), std::string::npos);
  // Format 1 writes one hex digit per byte from its low nibble: bytes 0 to 16 give
  // "0123456789ABCDEF0".
  EXPECT_EQ(FillFromRandomBytes(1, every_byte).substr(0, 17), "0123456789ABCDEF0");
  // Format 4 writes the bytes as they stand, two hex digits each.
  EXPECT_EQ(FillFromRandomBytes(4, HexToBytes("2F69ADDE2E9E7ACE")), "2F69ADDE2E9E7ACE");
  EXPECT_EQ(FillFromRandomBytes(0, every_byte), "");
}

// Each refusal: what failed, where, what was found, and the sentence a page shows for it.
struct RefusalCase {
  const char* name;
  std::function<PinBlockRefusal()> run;
  PinBlockFault fault;
  const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

std::string RefusalName(const ::testing::TestParamInfo<RefusalCase>& param) {
  return param.param.name;
}

// These helpers discard the steps and keep only the refusal; unmentioned inputs get defaults that
// do not cause a fault of their own.
PinBlockRefusal Encode(int format, std::string_view pin, std::string_view pan,
                       std::string_view fill = "") {
  PinBlockSteps steps;
  return EncodePinBlock({format, pin, pan, fill}, steps);
}

PinBlockRefusal Decode(const char* block, std::string_view pan = "4012345678909") {
  PinBlockSteps steps;
  return DecodePinBlock(HexToBytes(block), pan, steps);
}

PinBlockRefusal Encrypt(int format, const char* key, std::string_view fill = "") {
  PinBlockSteps steps;
  return EncryptPinBlock({format, "1234", "4012345678909", fill}, HexToBytes(key), steps);
}

PinBlockRefusal Decrypt(const char* key, const char* block) {
  PinBlockSteps steps;
  return DecryptPinBlock(HexToBytes(key), HexToBytes(block), "4012345678909", steps);
}

// A 16-byte triple DES key, valid for the decrypt cases so that only the block length is at fault.
constexpr const char* Tdes2Key = "0123456789ABCDEFFEDCBA9876543210";
// Sixteen hex digits, the fill format 4 needs, so that in its cases only the PAN or key is at
// fault.
const std::string Fill4 = "0123456789ABCDEF";

// Positions count from 1. In "Format3Fill7", control 3 and length 6 take nibbles 1 and 2, the PIN
// nibbles 3 to 8, and the fill starts at nibble 9 with A, F, 7, so fill digit 3 is nibble 11. PAN
// "10" gives a PAN field whose only non-zero digit is the last nibble, leaving nibble 11 as
// written.
const RefusalCase RefusalCases[] = {
    {"FormatFive", [] { return Encode(5, "1234", ""); }, PinBlockFault::kFormat,
     "The PIN block formats are 0, 1, 2, 3 and 4; format 5 was asked for."},
    {"PinOfThreeDigits", [] { return Encode(2, "123", ""); }, PinBlockFault::kPinLength,
     "A PIN has 4 to 12 digits; 3 were given."},
    {"PinOfThirteenDigits", [] { return Encode(0, "1234567890123", "4012345678909"); },
     PinBlockFault::kPinLength, "A PIN has 4 to 12 digits; 13 were given."},
    {"EmptyPin", [] { return Encode(1, "", "", ""); }, PinBlockFault::kPinLength,
     "A PIN has 4 to 12 digits; none were given."},
    {"PinLetter", [] { return Encode(2, "12a4", ""); }, PinBlockFault::kPinDigit,
     "Character 3 of the PIN is 'a'; a PIN has decimal digits only."},
    {"PanOfOneDigit", [] { return Encode(0, "1234", "4"); }, PinBlockFault::kPanLength,
     "The PAN for format 0 has 2 to 19 digits; 1 was given."},
    {"NoPanForFormat3", [] { return Encode(3, "1234", "", "AAAAAAAAAA"); },
     PinBlockFault::kPanLength, "The PAN for format 3 has 2 to 19 digits; none were given."},
    {"PanOfTwentyDigits", [] { return Encode(4, "1234", "12345678901234567890", Fill4); },
     PinBlockFault::kPanLength, "The PAN for format 4 has 1 to 19 digits; 20 were given."},
    {"PanDash", [] { return Encode(0, "1234", "4012-45678909"); }, PinBlockFault::kPanDigit,
     "Character 5 of the PAN is '-'; a PAN has decimal digits only."},
    {"FillForFormat0", [] { return Encode(0, "1234", "4012345678909", "FF"); },
     PinBlockFault::kFillLength, "Format 0 fills with F and takes no fill digits; 2 were given."},
    {"ShortFillForFormat1", [] { return Encode(1, "123456", "", "6ABCFDE"); },
     PinBlockFault::kFillLength, "With this PIN, format 1 needs 8 fill digits; 7 were given."},
    {"ShortFillForFormat4", [] { return Encode(4, "1234", "1", "0123"); },
     PinBlockFault::kFillLength,
     "Format 4 needs 16 fill digits (its 8 random bytes in hex); 4 were given."},
    {"Format3FillOf7", [] { return Encode(3, "123456", "4012345678909", "AFB7CDDC"); },
     PinBlockFault::kFillDigit, "Character 4 of the fill is '7'; format 3 fills with A to F."},
    {"Format1FillNotHex", [] { return Encode(1, "123456", "", "6ABCFDEG"); },
     PinBlockFault::kFillDigit, "Character 8 of the fill is 'G'; the fill is hex digits 0 to F."},
    {"TdesKeyOfEightBytes", [] { return Encrypt(0, "0123456789ABCDEF"); },
     PinBlockFault::kKeyLength,
     "A key for formats 0 to 3 is a triple DES key of 16 or 24 bytes; 8 were given."},
    {"AesKeyOfTwentyBytes",
     [] { return Encrypt(4, "00112233445566778899AABBCCDDEEFF00112233", "0123456789ABCDEF"); },
     PinBlockFault::kKeyLength,
     "A format 4 key is an AES key of 16, 24 or 32 bytes; 20 were given."},
    {"BlockOfSevenBytes", [] { return Decode("041274EDCBA987"); }, PinBlockFault::kBlockLength,
     "A PIN block has 8 bytes (formats 0 to 3) or 16 (format 4); 7 were given."},
    {"EncryptedBlockOfTwelveBytes", [] { return Decrypt(Tdes2Key, "00112233445566778899AABB"); },
     PinBlockFault::kBlockLength,
     "A PIN block has 8 bytes (formats 0 to 3) or 16 (format 4); 12 were given."},
    {"DecryptKeyOfEightBytes", [] { return Decrypt("0123456789ABCDEF", "0011223344556677"); },
     PinBlockFault::kKeyLength,
     "A key for formats 0 to 3 is a triple DES key of 16 or 24 bytes; 8 were given."},
    {"ControlField5", [] { return Decode("541274EDCBA9876F"); }, PinBlockFault::kControlField,
     "The control field of the PIN block is 5; an 8-byte block is format 0, 1, 2 or 3."},
    {"ControlField4InEightBytes", [] { return Decode("441234FFFFFFFFFF"); },
     PinBlockFault::kControlField,
     "The control field of the PIN block is 4; an 8-byte block is format 0, 1, 2 or 3."},
    {"ControlField0InSixteenBytes", [] { return Decode("041234AAAAAAAAAA2F69ADDE2E9E7ACE"); },
     PinBlockFault::kControlField,
     "The control field of the 16-byte block is 0; a 16-byte block is format 4 and has 4 there."},
    {"PinLengthField3", [] { return Decode("23123FFFFFFFFFFF"); }, PinBlockFault::kPinLengthField,
     "The PIN length field of the format 2 block is 3; a PIN has 4 to 12 digits."},
    {"PinLengthField13", [] { return Decode("2D1234567890123F"); }, PinBlockFault::kPinLengthField,
     "The PIN length field of the format 2 block is D (13); a PIN has 4 to 12 digits."},
    {"PinDigitB", [] { return Decode("2412B4FFFFFFFFFF"); }, PinBlockFault::kPinDigitField,
     "PIN digit 3 of the PIN block (nibble 5) is B (11); PIN digits are 0 to 9."},
    {"Format0FillE", [] { return Decode("041274EDCBA9876E"); }, PinBlockFault::kFillDigitField,
     "Fill digit 10 of the PIN block (nibble 16) is E (14); format 0 fills with F."},
    {"Format2Fill0", [] { return Decode("2412340FFFFFFFFF"); }, PinBlockFault::kFillDigitField,
     "Fill digit 1 of the PIN block (nibble 7) is 0; format 2 fills with F."},
    {"Format3Fill7", [] { return Decode("36123456AF7ECDDC", "10"); },
     PinBlockFault::kFillDigitField,
     "Fill digit 3 of the PIN block (nibble 11) is 7; format 3 fills with A to F."},
    {"Format4FillB", [] { return Decode("441234AAAABAAAAA2F69ADDE2E9E7ACE"); },
     PinBlockFault::kFillDigitField,
     "Fill digit 5 of the PIN block (nibble 11) is B (11); format 4 fills with A."},
    {"Format0WithoutPan", [] { return Decode("041274EDCBA9876F", ""); }, PinBlockFault::kPanLength,
     "The PAN for format 0 has 2 to 19 digits; none were given."},
};

class PinBlockRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PinBlockRefusals, NamesTheFault) {
  const PinBlockRefusal refusal = GetParam().run();
  // Both the fault category and the exact sentence a page would show must match.
  EXPECT_EQ(refusal.fault, GetParam().fault);
  EXPECT_EQ(DescribePinBlockRefusal(refusal), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Table, PinBlockRefusals, ::testing::ValuesIn(RefusalCases), RefusalName);

// The refusal carries the numbers its sentence shows: format 3, fill digit 3, nibble 11, value 7.
TEST(PinBlockRefusals, CarryTheNibbleAndValue) {
  const PinBlockRefusal refusal = Decode("36123456AF7ECDDC", "10");
  EXPECT_EQ(refusal.format, 3);
  EXPECT_EQ(refusal.position, 3u);
  EXPECT_EQ(refusal.nibble, 11u);
  EXPECT_EQ(refusal.value, 7u);
}

// Any 8 or 16 bytes go through the reader without a fault, with or without a PAN; what it accepts
// is a PIN of 4 to 12 decimal digits.
TEST(PinBlockReader, TakesAnyBytes) {
  // A fixed seed keeps the 20,000 blocks the same on every run.
  std::mt19937 random(91);
  for (int i = 0; i < 20000; ++i) {
    // Even rounds try 8-byte blocks, odd rounds 16-byte ones.
    Bytes block(i % 2 == 0 ? 8 : 16);
    for (uint8_t& b : block) b = static_cast<uint8_t>(random());
    // The high nibble of the first byte, the control field, cycles through 0 to 4: ((i / 2) % 5)
    // << 4, so i = 6 gives 0x3_. Each control value meets both block lengths; the low nibble stays
    // random.
    block[0] = static_cast<uint8_t>((i / 2) % 5 << 4 | (random() % 16));
    for (std::string_view pan : {"", "4012345678909"}) {
      PinBlockSteps steps;
      // A refusal is an allowed outcome and is skipped; only blocks the reader accepts are
      // checked.
      if (DecodePinBlock(block, pan, steps)) continue;
      EXPECT_GE(steps.pin.size(), MinPinDigits);
      EXPECT_LE(steps.pin.size(), MaxPinDigits);
      EXPECT_EQ(steps.pin.find_first_not_of("0123456789"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace tobri::testing
