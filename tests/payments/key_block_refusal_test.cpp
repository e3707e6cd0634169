// What the key block engine refuses, and why: blocks of the wrong form, KBPKs of the wrong
// length, blocks that do not authenticate, authentic blocks whose key length field cannot be
// right, and wrapping requests it cannot carry out. A refused block never yields a key or header.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ciphers/mac.h"
#include "ciphers/modes.h"
#include "payments/key_block.h"
#include "payments/key_block_binding.h"
#include "payments/key_block_rules.h"
#include "tests/support/hex.h"

namespace tobri::testing {
namespace {

// TR-31:2018 A.7.2.1.
const Bytes kKbpk = HexToBytes("89E88CF7931444F334BD7547FC3F380C");
// kBlock is 72 characters, as its length field 0072 says: a 16-character header, 48 hex characters
// of encrypted key data and an 8-character MAC; the rows below damage it one way each.
const std::string kBlock =
    "A0072P0TE00E0000F5161ED902807AF26F1D62263644BD24192FDB3193C730301CEE8701";

// Takes the text by value, so the shared kBlock stays intact and each row gets its own copy with
// one character replaced.
std::string With(std::string text, size_t position, char c) {
  text[position] = c;
  return text;
}

// position is compared on every row; rows that leave it 0 expect the engine to report 0, and the
// kBadCharacter rows give the zero-based index of the offending character.
struct UnwrapRefusal {
  const char* name;
  std::string block;
  Bytes kbpk;
  KeyBlockFault fault;
  size_t position = 0;
};

// Prints only the row's name, so GoogleTest shows a failing row by name rather than as raw bytes.
void PrintTo(const UnwrapRefusal& c, std::ostream* os) {
  *os << c.name;
}

class RefusedKeyBlock : public ::testing::TestWithParam<UnwrapRefusal> {};

// Besides the expected fault and position, a refusal must leave the key empty and the header
// unfilled, its version still 0.
TEST_P(RefusedKeyBlock, SaysWhichCheckFailed) {
  const UnwrapRefusal& c = GetParam();
  const UnwrappedKeyBlock u = UnwrapKeyBlock(c.block, c.kbpk);
  EXPECT_EQ(u.problem.fault, c.fault) << DescribeKeyBlockProblem(u.problem);
  EXPECT_EQ(u.problem.position, c.position);
  EXPECT_TRUE(u.key.empty());
  EXPECT_EQ(u.header.version, 0);
}

using F = KeyBlockFault;
// Rows on kBlock: 15 characters is one short of the header; 64 is fewer than the 72 claimed and 80
// more; positions 3, 6, 13, 16 and 65 fall in the length, key usage, optional block count, key
// data and MAC. Dropping four key data characters leaves 44, 22 bytes, not whole blocks. In the B
// rows one optional block starts at 16, so position 19 is its length's second character; a length
// of 18, 24 characters, runs past a 24-character block, and KS06 leaves a 22-character header.
const UnwrapRefusal kUnwrapRefusals[] = {
    {"Empty", "", kKbpk, F::kTooShort},
    {"ShorterThanHeader", kBlock.substr(0, 15), kKbpk, F::kTooShort},
    {"VersionE", With(kBlock, 0, 'E'), kKbpk, F::kUnknownVersion},
    {"LowerCaseVersion", With(kBlock, 0, 'a'), kKbpk, F::kUnknownVersion},
    {"LengthNotDigits", With(kBlock, 3, 'x'), kKbpk, F::kBadCharacter, 3},
    {"LengthLongerThanBlock", kBlock.substr(0, 64), kKbpk, F::kLengthMismatch},
    {"LengthShorterThanBlock", kBlock + "00000000", kKbpk, F::kLengthMismatch},
    {"ControlCharacterInHeader", With(kBlock, 6, '\t'), kKbpk, F::kBadCharacter, 6},
    {"OptionalCountNotDigits", With(kBlock, 13, 'A'), kKbpk, F::kBadCharacter, 13},
    {"LowerCaseKeyData", With(kBlock, 16, 'f'), kKbpk, F::kBadCharacter, 16},
    {"LowerCaseMac", With(kBlock, 65, 'c'), kKbpk, F::kBadCharacter, 65},
    {"NoKeyData", "A0024P0TE00E00001CEE8701", kKbpk, F::kBadKeyDataLength},
    {"KeyDataNotWholeBlocks", "A0068P0TE00E0000" + kBlock.substr(20), kKbpk, F::kBadKeyDataLength},
    {"OptionalBlockPastTheBlock", "B0024P0TE00E0100KS180000", kKbpk, F::kBadOptionalBlock},
    {"OptionalBlockShorterThanItsFields", "B0040P0TE00E0100KS020000000000000000000000", kKbpk,
     F::kBadOptionalBlock},
    {"OptionalBlockLengthNotHex", "B0024P0TE00E0100KS0G0000", kKbpk, F::kBadCharacter, 19},
    {"OptionalBlockLengthLowerCase", "B0024P0TE00E0100KS0a0000", kKbpk, F::kBadCharacter, 19},
    {"LongFormDigitsPastTheBlock", "B0024P0TE00E0100KS00FF00", kKbpk, F::kBadOptionalBlock},
    {"LongFormWithoutDigits", "B0024P0TE00E0100KS000000", kKbpk, F::kBadOptionalBlock},
    {"HeaderNotWholeTdeaBlocks", "B0054P0TE00E0100KS06AB" + std::string(32, '0'), kKbpk,
     F::kHeaderNotWholeBlocks},
    // TR-31:2018 A.7.3.1 as version D: a 40-character header is five TDEA blocks, not AES ones.
    {"HeaderNotWholeAesBlocks",
     "D0096B0TX12S0100KS1800604B120F9292800000BFB9B689CB567E66FC3FEE5AD5F52161FC6545B9D609890"
     "15D02155C",
     kKbpk, F::kHeaderNotWholeBlocks},
    {"SingleDesKbpk", kBlock, HexToBytes("89E88CF7931444F3"), F::kWrongKbpkLength},
    {"AesLengthKbpkForTdea", kBlock, Bytes(32, 0x11), F::kWrongKbpkLength},
    {"WrongKbpk", kBlock, HexToBytes("89E88CF7931444F334BD7547FC3F380E"), F::kMacMismatch},
    {"ChangedMac", With(kBlock, 71, '0'), kKbpk, F::kMacMismatch},
};

// The row name becomes the test name, so every name must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, RefusedKeyBlock, ::testing::ValuesIn(kUnwrapRefusals),
                         [](const ::testing::TestParamInfo<UnwrapRefusal>& param_info) {
                           return std::string(param_info.param.name);
                         });

// An authentic block around clear key data of our choosing, so that its key length field can be
// anything: header (16 characters, version C or D) || key data encrypted || MAC, made the way the
// engine's comments describe, from its binding keys and the cipher interface.
Bytes KbpkFor(char version) {
  // Version D gets a 32-byte KBPK, every other version 16 bytes of one value; the test unwraps
  // with the same call, so wrapper and unwrapper share the key.
  return Bytes(version == 'D' ? 32 : 16, 0x6B);
}

std::string AuthenticBlockAround(const std::string& header, Bytes clear) {
  const char version = header[0];
  const BlockCipher& cipher = *KeyBlockCipher(version);
  KeyBlockBindingKeys keys;
  const Bytes kbpk = KbpkFor(version);
  // EXPECT rather than ASSERT, since GoogleTest's ASSERT macros cannot be used in a function that
  // returns a value.
  EXPECT_TRUE(DeriveKeyBlockBindingKeys(version, kbpk, keys));
  CipherSchedule kbek, kbak;
  // The binding keys give two separate schedules: KBEK encrypts the key data, KBAK makes the MAC.
  cipher.prepare_key(keys.encryption, keys.key_bytes, kbek);
  cipher.prepare_key(keys.authentication, keys.key_bytes, kbak);
  const size_t mac_bytes = KeyBlockMacBytes(version);
  // Length in characters: the header, plus each byte of key data and MAC written as two hex
  // characters.
  const size_t length = header.size() + 2 * (clear.size() + mac_bytes);
  std::string text = header;
  // Fills positions 1 to 4 with a zero-padded decimal length: a length of 96 gives 10096, whose
  // last four characters 0096 replace whatever the header held there.
  text.replace(1, 4, std::to_string(10000 + length).substr(1));
  Bytes mac_input(text.begin(), text.end());
  uint8_t mac[16];
  // Version C encrypts the key data in place in CBC mode with the header's first bytes as IV, then
  // MACs header || ciphertext with a zero-padded CBC-MAC.
  if (version == 'C') {
    CryptWithMode(cipher, kbek, CipherMode::kCbc, kEncrypt,
                  reinterpret_cast<const uint8_t*>(text.data()), clear.data(), clear.size());
    mac_input.insert(mac_input.end(), clear.begin(), clear.end());
    CbcMac(cipher, kbak, Padding::kZeros, mac_input.data(), mac_input.size(), mac);
  } else {
    mac_input.insert(mac_input.end(), clear.begin(), clear.end());
    Cmac(cipher, kbak, mac_input.data(), mac_input.size(), mac);
    CryptWithMode(cipher, kbek, CipherMode::kCbc, kEncrypt, mac, clear.data(), clear.size());
  }
  // Only the first mac_bytes of the 16-byte MAC buffer are appended, as hex after the hex
  // ciphertext.
  return text + BytesToHex(clear) + BytesToHex(Bytes(mac, mac + mac_bytes));
}

// clear_key_data is hex grouped with spaces for reading: the 2-byte key length field, then key and
// padding bytes.
struct KeyLengthCase {
  std::string header;
  const char* clear_key_data;
  KeyBlockFault fault;
};

void PrintTo(const KeyLengthCase& c, std::ostream* os) {
  *os << c.header[0] << " " << c.clear_key_data;
}

class KeyLengthField : public ::testing::TestWithParam<KeyLengthCase> {};

TEST_P(KeyLengthField, IsCheckedOnceTheBlockAuthenticates) {
  const KeyLengthCase& c = GetParam();
  // The block authenticates under KbpkFor, so any refusal here comes from the key length field
  // after the MAC has passed.
  const std::string block = AuthenticBlockAround(c.header, HexToBytes(c.clear_key_data));
  const UnwrappedKeyBlock u = UnwrapKeyBlock(block, KbpkFor(c.header[0]));
  EXPECT_EQ(u.problem.fault, c.fault) << DescribeKeyBlockProblem(u.problem) << " " << block;
  // A key comes out exactly when the fault is kNone.
  EXPECT_EQ(u.key.empty(), c.fault != KeyBlockFault::kNone);
}

// 24 bytes of key data for C (three TDEA blocks), 32 for D (two AES blocks).
const std::string kC = "C0000K0TB00E0000";
const std::string kD = "D0000K0AB00E0000";
// The field counts bits. For C, 0080 is 128 bits, 16 bytes, and 00B0 is 176, all 22 bytes after
// the field; 00B8 is one byte more than there is; 0000 is no key; 0081 is not whole bytes; FFF8 is
// far past the data. For D, 00F0 is 240 bits, the 30 bytes after the field, 00F8 one byte more,
// and 0007 less than one byte.
const KeyLengthCase kKeyLengthCases[] = {
    {kC, "0080 00112233445566778899AABBCCDDEEFF 000000000000", F::kNone},
    {kC, "00B0 00112233445566778899AABBCCDDEEFF 000000000000", F::kNone},  // 22 bytes, no padding
    {kC, "00B8 00112233445566778899AABBCCDDEEFF 000000000000", F::kImpossibleKeyLength},
    {kC, "0000 00112233445566778899AABBCCDDEEFF 000000000000", F::kImpossibleKeyLength},
    {kC, "0081 00112233445566778899AABBCCDDEEFF 000000000000", F::kImpossibleKeyLength},
    {kC, "FFF8 00112233445566778899AABBCCDDEEFF 000000000000", F::kImpossibleKeyLength},
    {kD, "00F0 00112233445566778899AABBCCDDEEFF 00112233445566778899AABBCCDD", F::kNone},
    {kD, "00F8 00112233445566778899AABBCCDDEEFF 00112233445566778899AABBCCDD",
     F::kImpossibleKeyLength},
    {kD, "0007 00112233445566778899AABBCCDDEEFF 00112233445566778899AABBCCDD",
     F::kImpossibleKeyLength},
};

INSTANTIATE_TEST_SUITE_P(Crafted, KeyLengthField, ::testing::ValuesIn(kKeyLengthCases));

struct WrapRefusal {
  const char* name;
  std::string header;
  size_t key_bytes;
  size_t kbpk_bytes;
  size_t padding_bytes;
  KeyBlockFault fault;
};

void PrintTo(const WrapRefusal& c, std::ostream* os) {
  *os << c.name;
}

class RefusedWrap : public ::testing::TestWithParam<WrapRefusal> {};

TEST_P(RefusedWrap, SaysWhy) {
  const WrapRefusal& c = GetParam();
  const WrappedKeyBlock w = WrapKeyBlock(c.header, Bytes(c.key_bytes, 0x5A),
                                         Bytes(c.kbpk_bytes, 0x33), Bytes(c.padding_bytes), false);
  EXPECT_EQ(w.problem.fault, c.fault) << DescribeKeyBlockProblem(w.problem);
  EXPECT_TRUE(w.block.empty());
}

// HeaderTooShort is 15 characters; an X after a complete 16-character header is leftover; KS06
// leaves a 22-character header; a 5000-byte key needs over 10000 hex characters, past the 4-digit
// length field; 8192 bytes is past 9999 too, and its 65536 bits are one more than four hex digits
// can count.
const WrapRefusal kWrapRefusals[] = {
    {"HeaderTooShort", "B0000P0TE00E000", 16, 16, 16, F::kTooShort},
    {"UnknownVersion", "E0000P0AE00E0000", 16, 16, 16, F::kUnknownVersion},
    {"LeftoverAfterHeader", "B0000P0TE00E0000X", 16, 16, 16, F::kHeaderLeftover},
    {"HeaderNotWholeBlocks", "B0000P0TE00E0100KS0600", 16, 16, 16, F::kHeaderNotWholeBlocks},
    {"EmptyKey", "B0000P0TE00E0000", 0, 16, 16, F::kEmptyKey},
    {"TooFewPaddingBytes", "B0000P0TE00E0000", 16, 16, 5, F::kTooFewPaddingBytes},
    {"SingleDesKbpk", "B0000P0TE00E0000", 16, 8, 16, F::kWrongKbpkLength},
    {"Aes256KbpkForTdea", "C0000P0TE00E0000", 16, 32, 16, F::kWrongKbpkLength},
    {"BlockPast9999", "D0000S0RS00N0000", 5000, 16, 16, F::kBlockTooLong},
    {"KeyPastTheLengthField", "D0000S0RS00N0000", 8192, 16, 16, F::kBlockTooLong},
};

INSTANTIATE_TEST_SUITE_P(Table, RefusedWrap, ::testing::ValuesIn(kWrapRefusals),
                         [](const ::testing::TestParamInfo<WrapRefusal>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST(KeyBlockProblem, EachFaultHasItsOwnWording) {
  std::set<std::string> wordings;
  // Walks every value from kNone to kBlockTooLong, so the enum must stay contiguous with
  // kBlockTooLong last; the set keeps only distinct texts, so its size matches the count only if
  // no two faults share wording.
  for (int f = static_cast<int>(F::kNone); f <= static_cast<int>(F::kBlockTooLong); ++f)
    wordings.insert(DescribeKeyBlockProblem({static_cast<F>(f), 0}));
  EXPECT_EQ(wordings.size(), static_cast<size_t>(F::kBlockTooLong) + 1);
  // Positions are zero-based in the problem but shown one-based: position 6 reads as character 7.
  EXPECT_EQ(DescribeKeyBlockProblem({F::kBadCharacter, 6}),
            "character 7 is not allowed in its field");
}

// Key length against algorithm and KBPK: the strength rules at their edges. Empty: no objection.
struct StrengthCase {
  const char* name;
  const char* header;
  size_t key_bytes;
  size_t kbpk_bytes;
  const char* objection;
};

// Rows sit at the edges: equal strength passes and a key one step stronger than its KBPK fails;
// TDES under AES-128 passes; DES and TDES keys of the wrong byte count draw an objection whatever
// the KBPK; 40-byte HMAC and proprietary keys draw none.
const StrengthCase kStrengthCases[] = {
    {"TwoKeyUnderTwoKey", "B0000P0TE00E0000", 16, 16, ""},
    {"TwoKeyUnderThreeKey", "B0000P0TE00E0000", 16, 24, ""},
    {"ThreeKeyUnderThreeKey", "C0000P0TE00E0000", 24, 24, ""},
    {"ThreeKeyUnderTwoKey", "B0000P0TE00E0000", 24, 16,
     "a three-key TDES key is stronger than a two-key TDES KBPK protects"},
    {"TdesUnderAes128", "D0000P0TE00E0000", 24, 16, ""},
    {"Aes128UnderThreeKeyTdes", "B0000P0AE00E0000", 16, 24,
     "an AES-128 key is stronger than a three-key TDES KBPK protects"},
    {"Aes192UnderAes128", "D0000P0AE00E0000", 24, 16,
     "an AES-192 key is stronger than an AES-128 KBPK protects"},
    {"Aes256UnderAes256", "D0000P0AE00E0000", 32, 32, ""},
    {"DesKey", "B0000P0DE00E0000", 8, 16, ""},
    {"DesKeyOf16Bytes", "B0000P0DE00E0000", 16, 16, "a DEA key has 8 bytes, not 16"},
    {"TdesKeyOf8Bytes", "B0000P0TE00E0000", 8, 16, "a TDES key has 16 or 24 bytes, not 8"},
    {"HmacKeyOfAnyLength", "D0000M7HC00N0000", 40, 16, ""},
    {"ProprietaryAlgorithm", "B0000119100E0000", 40, 16, ""},
};

class KeyStrength : public ::testing::TestWithParam<StrengthCase> {};

TEST_P(KeyStrength, ObjectsToAKeyTheKbpkCannotCarry) {
  const StrengthCase& c = GetParam();
  // The header must parse before its fields can be judged, so a parse fault stops the row.
  const ParsedKeyBlockHeader parsed = ParseKeyBlockHeader(c.header);
  ASSERT_EQ(parsed.problem.fault, F::kNone) << DescribeKeyBlockProblem(parsed.problem);
  const std::vector<std::string> objections =
      KeyObjections(parsed.header, c.key_bytes, c.kbpk_bytes);
  // Only the first objection is compared, and at most one is allowed, so a key with two objections
  // fails even when the first matches.
  EXPECT_EQ(objections.empty() ? "" : objections.front(), c.objection);
  EXPECT_LE(objections.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyStrength, ::testing::ValuesIn(kStrengthCases),
                         [](const ::testing::TestParamInfo<StrengthCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace tobri::testing
