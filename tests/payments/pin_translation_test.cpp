// PIN translation: the cases of tests/vectors/payments/translation_cvc3.json (translations between
// published blocks, the DUKPT cases under their published PIN keys, the refusals), every pair of
// formats both ways with each translated block deciphered again, each refusal with its sentence,
// and the check a DUKPT PIN key makes of a block's length.
#include "payments/pin_translation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ciphers/triple_des.h"
#include "payments/pin_block.h"
#include "tests/support/hex.h"
#include "tests/support/vectors.h"
#include "tools/random.h"

namespace tobri::testing {
namespace {

// Renders a SecretBytes as hex through its data and size, for comparison with published text.
std::string Hex(const SecretBytes& bytes) {
  return BytesToHex(bytes.data(), bytes.size());
}

// Gives the cases of the named group; a name matching no group throws, which fails the calling
// test.
std::vector<nlohmann::json> TranslationCases(const std::string& group_name) {
  const nlohmann::json file = LoadVectorFile("payments/translation_cvc3.json");
  for (const auto& group : file.at("groups")) {
    if (group.at("name") == group_name) return group.at("cases");
  }
  throw std::runtime_error("no group " + group_name);
}

// The inputs of a case, held while the engine reads spans of them.
struct CaseInput {
  // The members are declared before input, so they are built before the body points input at them.
  // Since input reads spans of this object's own members, a CaseInput must stay where it was built
  // while input is used. PAN, new PAN and fill may be absent and default to empty; the new format
  // is required.
  explicit CaseInput(const nlohmann::json& in, const std::string& key_name = "key")
      : key(HexToBytes(in.at(key_name))),
        block(HexToBytes(in.at("encrypted_pin_block"))),
        pan(in.value("pan", "")),
        to_key(HexToBytes(in.at("to_key"))),
        to_pan(in.value("to_pan", "")),
        fill(in.value("fill", "")) {
    input = {key, block, pan, to_key, in.at("to_format").get<int>(), to_pan, fill};
  }
  Bytes key, block;
  std::string pan;
  Bytes to_key;
  std::string to_pan, fill;
  PinTranslationInput input;
};

void ExpectTranslation(const nlohmann::json& c, const CaseInput& in) {
  PinTranslation t;
  const PinTranslationRefusal refusal = TranslatePinBlock(in.input, t);
  ASSERT_FALSE(refusal) << DescribePinTranslationRefusal(refusal);
  const nlohmann::json& expected = c.at("expected");
  // The incoming format is compared only where the case publishes it.
  if (expected.contains("format")) {
    EXPECT_EQ(t.format, expected.at("format").get<int>());
  }
  EXPECT_EQ(Hex(t.pin_block), expected.at("pin_block"));
  EXPECT_EQ(Hex(t.to_pin_block), expected.at("to_pin_block"));
  EXPECT_EQ(BytesToHex(t.translated_pin_block), expected.at("translated_pin_block"));
  // pin_digits must equal the length of the published PIN string, e.g. 4 for "1234".
  EXPECT_EQ(t.pin_digits, c.at("pin").get<std::string>().size());
}

TEST(PinTranslation, PublishedBlocks) {
  for (const auto& c : TranslationCases("PIN translation between published blocks")) {
    SCOPED_TRACE(c.at("name").get<std::string>());
    ExpectTranslation(c, CaseInput(c.at("inputs")));
  }
}

// The DUKPT cases under the PIN key the vectors give (TDES: pin_key; AES: working_key): the same
// translation the DUKPT page composes after its derivation.
TEST(PinTranslation, DukptBlocksUnderTheirPinKeys) {
  for (const auto& c : TranslationCases("DUKPT PIN blocks translated to a zone key")) {
    SCOPED_TRACE(c.at("name").get<std::string>());
    nlohmann::json in = c.at("inputs");
    const nlohmann::json& expected = c.at("expected");
    // A published working_key marks an AES DUKPT case; otherwise the case is triple DES and its
    // key is pin_key.
    const bool aes = expected.contains("working_key");
    // The PIN key is written into the inputs under "key" so CaseInput reads it like any other
    // incoming key.
    in["key"] = aes ? expected.at("working_key") : expected.at("pin_key");
    const CaseInput input(in);
    // The derived key must accept the block's length (8 bytes under triple DES, 16 under AES)
    // before the translation itself is checked.
    EXPECT_FALSE(CheckPinKeyTakesBlock(input.key, aes ? PinKeyKind::kAes : PinKeyKind::kTdes,
                                       input.block.size()));
    ExpectTranslation(c, input);
  }
}

TEST(PinTranslation, PublishedRefusals) {
  for (const auto& c : TranslationCases("Refused translations")) {
    SCOPED_TRACE(c.at("name").get<std::string>());
    // The group holds one case made by another button; it is covered by the CheckPinKeyTakesBlock
    // test below.
    if (c.at("button") != "pin translate") continue;  // the DUKPT one: CheckPinKeyTakesBlock
    PinTranslation t;
    const CaseInput in(c.at("inputs"));
    const PinTranslationRefusal refusal = TranslatePinBlock(in.input, t);
    EXPECT_TRUE(refusal);
    EXPECT_FALSE(DescribePinTranslationRefusal(refusal).empty());
    // On a freshly built result, a refusal leaves the translated block empty.
    EXPECT_TRUE(t.translated_pin_block.empty());
  }
}

// An AES key of 16 bytes derived by AES DUKPT with key type tdes2 is a TDES key: the published
// format 4 block under it is refused before anything is deciphered.
TEST(PinTranslation, DukptFormat4BlockUnderTdesPinKeyIsRefused) {
  const Bytes tdes2_pin_key = HexToBytes("042666B49184CF5C68DE9628D0397B36");
  const PinTranslationRefusal refusal =
      CheckPinKeyTakesBlock(tdes2_pin_key, PinKeyKind::kTdes, AesPinBlockBytes);
  EXPECT_EQ(refusal.fault, PinTranslationFault::kBlockUnderTdesPinKey);
}

// Keys of every length each cipher takes, used in turn.
const Bytes kTdes2 = HexToBytes("0123456789ABCDEFFEDCBA9876543210");
const Bytes kTdes3 = HexToBytes("0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123");
const Bytes kAes128 = HexToBytes("AF8CB133A78F8DC2D1359F18527593FB");
const Bytes kAes192 = HexToBytes("000102030405060708090A0B0C0D0E0F1011121314151617");
const Bytes kAes256 =
    HexToBytes("8C1AB7BEE973829E30242E0BBBDD4946D540C98FC1B5BDCF94790001A23FD502");

// Format 4 uses AES keys, the others triple DES. The second key of each cipher has a different
// length, so the incoming and new keys always differ, even when both formats are the same.
const Bytes& KeyFor(int format, bool second) {
  if (format == 4) return second ? kAes256 : kAes128;
  return second ? kTdes3 : kTdes2;
}

// Builds a valid fill for the format and PIN length: with 7 PIN digits format 1 takes "0123456",
// format 3 takes "ABCDEFA", format 4 always takes 16 digits, and formats 0 and 2 none.
std::string FillFor(int format, size_t pin_digits) {
  switch (format) {
    case 1:
      return std::string("0123456789ABCDEF").substr(0, PinBlockFillDigits(1, pin_digits));
    case 3:
      return std::string("ABCDEFABCDEFAB").substr(0, PinBlockFillDigits(3, pin_digits));
    case 4:
      return "0123456789ABCDEF";
    default:
      return "";
  }
}

struct FormatPair {
  int from;
  int to;
};

// Every pair of formats 0, 1, 3 and 4, both ways and to itself: each either translates, the new
// block deciphering under the new key and PAN to the same PIN, or is a PAN-bound block to
// format 1, refused.
TEST(PinTranslation, EveryPairOfFormats) {
  // A 7-digit PIN and PANs of 16 and 19 digits, so the new block is bound to a different PAN from
  // the incoming one.
  const std::string pin = "2804280";
  const std::string pan = "4111111111111111";
  const std::string to_pan = "5432101234567890126";
  for (int from : {0, 1, 3, 4}) {
    for (int to : {0, 1, 3, 4}) {
      SCOPED_TRACE("format " + std::to_string(from) + " to " + std::to_string(to));
      const Bytes& key = KeyFor(from, false);
      const Bytes& to_key = KeyFor(to, true);
      const std::string fill = FillFor(from, pin.size());
      PinBlockSteps made;
      ASSERT_FALSE(EncryptPinBlock({from, pin, pan, fill}, key, made));
      const std::string to_fill = FillFor(to, pin.size());
      const PinTranslationInput input{key,    made.encrypted_pin_block, pan, to_key, to, to_pan,
                                      to_fill};
      PinTranslation t;
      const PinTranslationRefusal refusal = TranslatePinBlock(input, t);
      // Blocks bound to a PAN (formats 0, 3 and 4) are refused on their way to format 1; format 1
      // to format 1 translates.
      if (from != 1 && to == 1) {
        EXPECT_EQ(refusal.fault, PinTranslationFault::kPanBoundToFormat1);
        EXPECT_EQ(DescribePinTranslationRefusal(refusal),
                  "A format " + std::to_string(from) +
                      " block is bound to its PAN and is never translated to format 1, which "
                      "carries none.");
        continue;
      }
      ASSERT_FALSE(refusal) << DescribePinTranslationRefusal(refusal);
      // t.format is the incoming block's format, not the new one.
      EXPECT_EQ(t.format, from);
      // A format 4 block is 16 bytes; formats 0, 1 and 3 are 8.
      EXPECT_EQ(t.translated_pin_block.size(), to == 4 ? AesPinBlockBytes : PinBlockBytes);
      PinBlockSteps back;
      ASSERT_FALSE(DecryptPinBlock(to_key, t.translated_pin_block, to_pan, back));
      EXPECT_EQ(back.format, to);
      EXPECT_EQ(back.pin, pin);
      // to_pin_block is the new block's clear form: the PIN field for format 4, the clear PIN
      // block otherwise. pin_block is the same for the incoming side.
      EXPECT_EQ(Hex(t.to_pin_block), BytesToHex(to == 4 ? back.pin_field : back.pin_block));
      EXPECT_EQ(Hex(t.pin_block), BytesToHex(from == 4 ? made.pin_field : made.pin_block));
    }
  }
}

// The caller's way to a drawn fill: read the incoming block for the PIN's length, draw, write.
TEST(PinTranslation, DrawnFillTranslatesAndDecryptsBack) {
  const std::string pan = "4012345678909";
  const Bytes block = HexToBytes("1B9C1845EB993A7A");
  const Bytes key = HexToBytes("042666B49184CF5C68DE9628D0397B36");
  // to_pan is empty, so each new block is bound to the incoming PAN, which is why the result is
  // deciphered with pan below.
  for (int to : {0, 3, 4}) {
    PinTranslationInput input{key, block, pan, KeyFor(to, false), to, "", ""};
    PinTranslation read;
    // The incoming block is read first because the number of random bytes depends on the PIN's
    // length. Its clear block "041274EDCBA9876F" is format 0 with a 4-digit PIN.
    ASSERT_FALSE(ReadIncomingPinBlock(input, read));
    EXPECT_EQ(read.pin_digits, 4u);
    EXPECT_EQ(Hex(read.pin_block), "041274EDCBA9876F");
    std::vector<uint8_t> random(PinBlockRandomBytes(to, read.pin_digits));
    ASSERT_TRUE(FillRandom(random));
    const std::string fill = FillFromRandomBytes(to, random);
    input.fill = fill;
    PinTranslation t;
    ASSERT_FALSE(TranslatePinBlock(input, t));
    PinBlockSteps back;
    ASSERT_FALSE(DecryptPinBlock(KeyFor(to, false), t.translated_pin_block, pan, back));
    EXPECT_EQ(back.pin, "1234");
  }
}

// An 8-byte block enciphered from clear bytes as they stand.
Bytes TdesEncrypt(const Bytes& key, const std::string& clear_hex) {
  Bytes block = HexToBytes(clear_hex);
  TripleDesSchedule schedule;
  TripleDesPrepareKey(key.data(), key.size(), schedule);
  TripleDesEncryptBlocks(schedule, block.data(), block.data(), 1);
  return block;
}

struct RefusalCase {
  const char* name;
  Bytes key;
  Bytes block;
  std::string pan;
  Bytes to_key;
  int to_format;
  std::string to_pan;
  std::string fill;
  PinTranslationFault fault;
  // The incoming block, its PAN and key, the target key, format, PAN and fill, and the expected
  // fault.
  std::string sentence;  // empty: decrypt's or encode's own sentence, checked for being there
};

// devindtools' format 0 block: PIN 123456, PAN 4451234567890129, under this key.
const Bytes kZoneKey = HexToBytes("E8DD93B8AF13999C7644C0FE11F5D2A7");
const Bytes kDevindBlock = HexToBytes("ABC5E23474210DAC");
const char* const kDevindPan = "4451234567890129";
// IBM's ISO-1 example block, enciphered under the same key.
const Bytes kFormat1Block = HexToBytes("AD86EB1B436D6A50");

// Cases with an empty sentence get decrypt's own wording (wrong PAN, short incoming key), which is
// checked only for being there. The short-fill case needs 8 digits because a 6-digit PIN leaves 16
// − 2 − 6 of them. The last case fails because a format 1 block carries no PAN and no new PAN is
// given.
std::vector<RefusalCase> RefusalCases() {
  return {
      {"to format 2", kZoneKey, kDevindBlock, kDevindPan, kZoneKey, 2, "", "",
       PinTranslationFault::kToFormat,
       "A PIN block is translated to format 0, 1, 3 or 4; format 2 was asked for."},
      {"to format 5", kZoneKey, kDevindBlock, kDevindPan, kZoneKey, 5, "", "",
       PinTranslationFault::kToFormat,
       "A PIN block is translated to format 0, 1, 3 or 4; format 5 was asked for."},
      {"format 2 incoming", kZoneKey, TdesEncrypt(kZoneKey, "241234FFFFFFFFFF"), "", kZoneKey, 0,
       kDevindPan, "", PinTranslationFault::kFormat2Incoming,
       "The incoming block is format 2, which ISO 9564-3 keeps between terminal and card; it is "
       "not translated."},
      {"format 4 under TDES", kZoneKey, TdesEncrypt(kZoneKey, "441234AAAAAAAAAA"), kDevindPan,
       kZoneKey, 0, "", "", PinTranslationFault::kFormat4UnderTdes,
       "The 8-byte block deciphers to control field 4 under the triple DES key; format 4 is "
       "enciphered under AES only, in 16-byte blocks."},
      {"wrong PAN", kZoneKey, kDevindBlock, "4451234567890137", kZoneKey, 0, "", "",
       PinTranslationFault::kIncoming, ""},
      {"no incoming PAN", kZoneKey, kDevindBlock, "", kZoneKey, 0, kDevindPan, "",
       PinTranslationFault::kIncoming, "The PAN for format 0 has 2 to 19 digits; none were given."},
      {"incoming key of 8 bytes", Bytes(8, 0x11), kDevindBlock, kDevindPan, kZoneKey, 0, "", "",
       PinTranslationFault::kIncoming, ""},
      {"to key of 32 bytes for format 3", kZoneKey, kDevindBlock, kDevindPan, kAes256, 3, "",
       "ABCDEFAB", PinTranslationFault::kToKeyLength,
       "The new key for format 3 is a triple DES key of 16 or 24 bytes; 32 were given."},
      {"to key of 8 bytes for format 4", kZoneKey, kDevindBlock, kDevindPan, Bytes(8, 0x22), 4, "",
       "0123456789ABCDEF", PinTranslationFault::kToKeyLength,
       "The new key for format 4 is an AES key of 16, 24 or 32 bytes; 8 were given."},
      {"fill for format 0", kZoneKey, kDevindBlock, kDevindPan, kZoneKey, 0, "", "12",
       PinTranslationFault::kNewBlock,
       "Format 0 fills with F and takes no fill digits; 2 were given."},
      {"short fill for format 3", kZoneKey, kDevindBlock, kDevindPan, kZoneKey, 3, "", "ABC",
       PinTranslationFault::kNewBlock,
       "With this PIN, format 3 needs 8 fill digits; 3 were given."},
      {"decimal fill for format 3", kZoneKey, kDevindBlock, kDevindPan, kZoneKey, 3, "", "ABCDEF12",
       PinTranslationFault::kNewBlock,
       "Character 7 of the fill is '1'; format 3 fills with A to F."},
      {"no fill for format 4", kZoneKey, kDevindBlock, kDevindPan, kAes128, 4, "", "",
       PinTranslationFault::kNewBlock,
       "Format 4 needs 16 fill digits (its 8 random bytes in hex); none were given."},
      {"format 1 to format 0 without a PAN", kZoneKey, kFormat1Block, "", kZoneKey, 0, "", "",
       PinTranslationFault::kNoPan,
       "The new format 0 block is bound to a PAN, and neither the new PAN nor the incoming "
       "block's was given."},
  };
}

TEST(PinTranslation, Refusals) {
  for (const RefusalCase& c : RefusalCases()) {
    SCOPED_TRACE(c.name);
    const PinTranslationInput input{c.key, c.block, c.pan, c.to_key, c.to_format, c.to_pan, c.fill};
    PinTranslation t;
    // A marker byte in the result shows that a refusal neither writes nor clears it, unlike the
    // empty result checked on a fresh object in PublishedRefusals.
    t.translated_pin_block = {0xEE};
    const PinTranslationRefusal refusal = TranslatePinBlock(input, t);
    EXPECT_EQ(refusal.fault, c.fault);
    const std::string sentence = DescribePinTranslationRefusal(refusal);
    if (c.sentence.empty()) {
      EXPECT_FALSE(sentence.empty());
    } else {
      EXPECT_EQ(sentence, c.sentence);
    }
    EXPECT_EQ(t.translated_pin_block, Bytes{0xEE}) << "a refusal leaves the result alone";
  }
}

// A block that does not decrypt is refused with decrypt's own sentence, word for word.
TEST(PinTranslation, IncomingRefusalIsDecryptsReason) {
  const Bytes wrong_key = HexToBytes("042666B49184CF5C68DE9628D0397B36");
  PinBlockSteps steps;
  const PinBlockRefusal decrypt = DecryptPinBlock(wrong_key, kDevindBlock, kDevindPan, steps);
  // Under a key other than the zone key the block deciphers to something the decoder refuses; the
  // ASSERT makes sure there is a decrypt sentence to compare with.
  ASSERT_TRUE(decrypt);
  PinTranslation t;
  const PinTranslationRefusal refusal =
      TranslatePinBlock({wrong_key, kDevindBlock, kDevindPan, kZoneKey, 0, "", ""}, t);
  EXPECT_EQ(refusal.fault, PinTranslationFault::kIncoming);
  EXPECT_EQ(DescribePinTranslationRefusal(refusal), DescribePinBlockRefusal(decrypt));
}

struct PinKeyCase {
  PinKeyKind kind;
  size_t key_bytes;
  size_t block_bytes;
  PinTranslationFault fault;
};

TEST(PinTranslation, PinKeyTakesItsBlockLength) {
  // Triple DES keys take 8-byte blocks, AES keys 16-byte ones. A key of a length its cipher does
  // not take is refused on the key, and a 12-byte block, neither length, is refused as incoming.
  const PinKeyCase cases[] = {
      {PinKeyKind::kTdes, 16, 8, PinTranslationFault::kNone},
      {PinKeyKind::kTdes, 24, 8, PinTranslationFault::kNone},
      {PinKeyKind::kTdes, 16, 16, PinTranslationFault::kBlockUnderTdesPinKey},
      {PinKeyKind::kTdes, 32, 8, PinTranslationFault::kPinKeyLength},
      {PinKeyKind::kAes, 16, 16, PinTranslationFault::kNone},
      {PinKeyKind::kAes, 32, 16, PinTranslationFault::kNone},
      {PinKeyKind::kAes, 16, 8, PinTranslationFault::kBlockUnderAesPinKey},
      {PinKeyKind::kAes, 8, 16, PinTranslationFault::kPinKeyLength},
      {PinKeyKind::kAes, 16, 12, PinTranslationFault::kIncoming},
  };
  for (const PinKeyCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.key_bytes) + "-byte key, " + std::to_string(c.block_bytes) +
                 "-byte block");
    const PinTranslationRefusal refusal =
        CheckPinKeyTakesBlock(Bytes(c.key_bytes, 0x5A), c.kind, c.block_bytes);
    EXPECT_EQ(refusal.fault, c.fault);
    // The sentence is empty exactly when there is no fault.
    EXPECT_EQ(DescribePinTranslationRefusal(refusal).empty(),
              c.fault == PinTranslationFault::kNone);
  }
}

}  // namespace
}  // namespace tobri::testing
