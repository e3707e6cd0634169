// ICC master keys (options A and B) and session keys against emv.json: the EFTlab tutorial's
// option A example and the pyemv-carried cases, each recomputed when the file was made. The
// refusals are one table, a row per field.
#include "payments/emv_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ciphers/block_cipher.h"
#include "ciphers/key_check.h"
#include "tests/payments/emv_vectors.h"
#include "tests/support/hex.h"

namespace tobri::testing {
namespace {

// Gives derived bytes as hex text, so they compare directly with the hex strings of the vectors
// and the literals below, and a failure prints both sides readably.
std::string Hex(std::span<const uint8_t> bytes) {
  return BytesToHex(bytes.data(), bytes.size());
}

// Vector groups name the issuer master key either "mdk" or "issuer_master_key"; "mdk" wins when
// both are present, and json::at throws when neither is, so the case fails instead of deriving
// from nothing.
MasterKeyDerivation Derive(const nlohmann::json& c, MasterKeyOption option) {
  const Bytes imk = HexToBytes(c.contains("mdk") ? c.at("mdk") : c.at("issuer_master_key"));
  return DeriveIccMasterKey(imk, c.at("pan").get<std::string>(), c.at("psn").get<std::string>(),
                            option);
}

class OptionA : public ::testing::TestWithParam<nlohmann::json> {};

TEST_P(OptionA, GivesTheIccMasterKey) {
  const nlohmann::json& c = GetParam();
  const MasterKeyDerivation d = Derive(c, MasterKeyOption::kA);
  // ASSERT rather than EXPECT: a refused derivation has no key worth comparing, so the case stops
  // here.
  ASSERT_EQ(d.problem, EmvProblem::kNone);
  EXPECT_EQ(d.option_used, MasterKeyOption::kA);
  EXPECT_EQ(Hex(d.master_key), c.at("icc_master_key"));
  // Only cases carrying a check value test it: the derived key encrypts a zero block under triple
  // DES into the 8-byte buffer, and its first 3 bytes, 6 hex characters, must equal the vector's
  // kcv.
  if (c.contains("kcv")) {
    uint8_t kcv[8];
    ASSERT_TRUE(ComputeKeyCheckValue(TripleDesCipher, d.master_key.data(), d.master_key.size(),
                                     CheckValueMethod::kZeroBlock, kcv));
    EXPECT_EQ(BytesToHex(kcv, 3), c.at("kcv"));
  }
}

// Both group prefixes feed one list; EmvVectorCases throws when a prefix matches no group, so each
// group must stay in emv.json under a name starting this way.
std::vector<nlohmann::json> OptionACases() {
  std::vector<nlohmann::json> cases = EmvVectorCases("ICC master key (UDK), Option A");
  for (auto& c : EmvVectorCases("ICC master key, Option A")) cases.push_back(c);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Vectors, OptionA, ::testing::ValuesIn(OptionACases()));

// A PAN of 16 digits or fewer is derived by option A even when B is asked for, and says so.
class OptionB : public ::testing::TestWithParam<nlohmann::json> {};

TEST_P(OptionB, GivesTheIccMasterKey) {
  const nlohmann::json& c = GetParam();
  const MasterKeyDerivation d = Derive(c, MasterKeyOption::kB);
  ASSERT_EQ(d.problem, EmvProblem::kNone);
  // The expected option follows the PAN's length, and the key must match the vector whichever
  // option actually ran.
  const bool long_pan = c.at("pan").get<std::string>().size() > 16;
  EXPECT_EQ(d.option_used, long_pan ? MasterKeyOption::kB : MasterKeyOption::kA);
  EXPECT_EQ(Hex(d.master_key), c.at("icc_master_key"));
}

INSTANTIATE_TEST_SUITE_P(Vectors, OptionB,
                         ::testing::ValuesIn(EmvVectorCases("ICC master key, Option B")));

// The steps of one option B derivation: 19 digits get a 0 nibble in front before hashing, and Y
// is the first 16 decimal digits of the hash.
TEST(OptionBSteps, ShowEveryIntermediateValue) {
  // 17 PAN digits and the PSN 45 make 19 digits; the odd count gets one 0 nibble in front, so 20
  // digits pack into the 10 hashed bytes 01 23 45 67 89 01 23 45 67 45.
  const Bytes imk = HexToBytes("0123456789ABCDEFFEDCBA9876543210");
  const MasterKeyDerivation d =
      DeriveIccMasterKey(imk, "12345678901234567", "45", MasterKeyOption::kB);
  ASSERT_EQ(d.problem, EmvProblem::kNone);
  EXPECT_EQ(d.pan_and_psn, "1234567890123456745");
  EXPECT_EQ(Hex(d.hashed_digits), "01234567890123456745");
  // The hash is 20 bytes and 16 decimal digits are taken from it; Y packs those digits two to a
  // byte, so its hex must read the same as the digit string.
  ASSERT_EQ(d.hash.size(), 20u);
  ASSERT_EQ(d.decimalised.size(), 16u);
  EXPECT_EQ(Hex(d.y), d.decimalised);
  // Each inverted byte is Y's byte with all eight bits flipped, so 0x45 becomes 0xBA.
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(d.y_inverted[i], d.y[i] ^ 0xFF);
  // The master key must be Z's two halves joined and set to odd parity; the last check pins the
  // whole result.
  Bytes halves(d.z_left.begin(), d.z_left.end());
  halves.insert(halves.end(), d.z_right.begin(), d.z_right.end());
  FixOddParity(halves.data(), halves.size());
  EXPECT_EQ(Hex(halves), Hex(d.master_key));
  EXPECT_EQ(Hex(d.master_key), "F741C68D8978389EFC3FC0B784A3EF4C");
}

// Option A's Y: the rightmost 16 digits of PAN || PSN; a short PAN gets zeros in front.
TEST(OptionASteps, YIsTheRightmostSixteenDigits) {
  const Bytes imk = HexToBytes("0123456789ABCDEFFEDCBA9876543210");
  const MasterKeyDerivation long_pan =
      DeriveIccMasterKey(imk, "12345678901234567", "45", MasterKeyOption::kA);
  // PAN || PSN is 1234567890123456745, 19 digits; the rightmost 16 are 4567890123456745, and
  // flipping each byte gives BA 98 76 FE DC BA 98 BA.
  EXPECT_EQ(Hex(long_pan.y), "4567890123456745");
  EXPECT_EQ(Hex(long_pan.y_inverted), "BA9876FEDCBA98BA");
  // An 8-digit PAN with PSN 01 gives 10 digits, so six zeros go in front to make 16; option A
  // hashes nothing, which the empty hash shows.
  const MasterKeyDerivation short_pan =
      DeriveIccMasterKey(imk, "12345678", "01", MasterKeyOption::kA);
  EXPECT_EQ(Hex(short_pan.y), "0000001234567801");
  EXPECT_TRUE(short_pan.hash.empty());
}

class SessionKey : public ::testing::TestWithParam<nlohmann::json> {};

// Every case through a typed R; the common and Mastercard cases again from their ATC (and UN).
TEST_P(SessionKey, GivesTheSessionKey) {
  const nlohmann::json& c = GetParam();
  const Bytes mk = HexToBytes(c.at("icc_master_key"));
  const Bytes r = HexToBytes(c.at("r"));
  const std::string kind = c.at("r_kind");
  // Every case first runs through kGivenR with the vector's R; the other methods rebuild R from
  // pieces of it and must reach the same R and session key.
  std::vector<SessionKeyInput> inputs = {{SessionKeyMethod::kGivenR, {}, {}, r}};
  // R is laid out as the ATC in bytes 0 and 1 and the unpredictable number in bytes 4 to 7, as in
  // 001C0000ABCDEF12 below, so both are cut straight out of the vector's R.
  const std::span<const uint8_t> atc(r.data(), 2);
  const std::span<const uint8_t> un(r.data() + 4, 4);
  // rfind at position 0 is a prefix test: an r_kind beginning emv_common adds the common method,
  // one beginning mastercard adds the method that takes ATC and UN.
  if (kind.rfind("emv_common", 0) == 0) inputs.push_back({SessionKeyMethod::kCommon, atc, {}, {}});
  if (kind.rfind("mastercard", 0) == 0)
    inputs.push_back({SessionKeyMethod::kMastercard, atc, un, {}});
  for (const SessionKeyInput& input : inputs) {
    const SessionKeyDerivation d = DeriveSessionKey(mk, input);
    ASSERT_EQ(d.problem, EmvProblem::kNone);
    EXPECT_EQ(Hex(d.r), c.at("r"));
    // The method number in the message tells which of the inputs gave the wrong key.
    EXPECT_EQ(Hex(d.session_key), c.at("session_key")) << "method " << int(input.method);
  }
}

INSTANTIATE_TEST_SUITE_P(Vectors, SessionKey, ::testing::ValuesIn(EmvVectorCases("Session key")));

// A1.3.1: the third byte of R becomes F0 on the left and 0F on the right.
TEST(SessionKeySteps, DiversifyRByItsThirdByte) {
  const Bytes mk = HexToBytes("15E127B56CA515236B0798E9839B10C1");
  const Bytes atc = HexToBytes("001C");
  const Bytes un = HexToBytes("ABCDEF12");
  const SessionKeyDerivation d = DeriveSessionKey(mk, {SessionKeyMethod::kMastercard, atc, un, {}});
  ASSERT_EQ(d.problem, EmvProblem::kNone);
  // R here is 001C0000ABCDEF12, ATC first, two zero bytes, then UN; only byte 2 differs between R,
  // F1 and F2.
  EXPECT_EQ(Hex(d.r), "001C0000ABCDEF12");
  EXPECT_EQ(Hex(d.f1), "001CF000ABCDEF12");
  EXPECT_EQ(Hex(d.f2), "001C0F00ABCDEF12");
  EXPECT_EQ(Hex(d.session_key), "5D8F37BCD9E5DA68048CDFA2EA255D9E");
}

// One refused input per row: each breaks a single field of an otherwise valid IMK, PAN and PSN and
// names the problem that field must produce.
struct MasterKeyRefusal {
  const char* name;
  const char* imk;
  const char* pan;
  const char* psn;
  EmvProblem problem;
};

// Keys of 8 and 24 bytes are both refused, leaving only 16; a 20-digit PAN is too long while the
// 19-digit one in the steps test is accepted; the PSN must be exactly two decimal digits.
const MasterKeyRefusal kMasterKeyRefusals[] = {
    {"ShortKey", "0123456789ABCDEF", "1234567890123456", "00", EmvProblem::kIssuerMasterKeyLength},
    {"TripleLengthKey", "0123456789ABCDEFFEDCBA98765432100123456789ABCDEF", "1234567890123456",
     "00", EmvProblem::kIssuerMasterKeyLength},
    {"PanWithLetter", "0123456789ABCDEFFEDCBA9876543210", "12345678901234A6", "00",
     EmvProblem::kPanNotDecimal},
    {"PanWithSpace", "0123456789ABCDEFFEDCBA9876543210", "1234 5678 9012 3456", "00",
     EmvProblem::kPanNotDecimal},
    {"PanOfSevenDigits", "0123456789ABCDEFFEDCBA9876543210", "1234567", "00",
     EmvProblem::kPanTooShort},
    {"EmptyPan", "0123456789ABCDEFFEDCBA9876543210", "", "00", EmvProblem::kPanTooShort},
    {"PanOfTwentyDigits", "0123456789ABCDEFFEDCBA9876543210", "12345678901234567890", "00",
     EmvProblem::kPanTooLong},
    {"PsnOfOneDigit", "0123456789ABCDEFFEDCBA9876543210", "1234567890123456", "1",
     EmvProblem::kPsnNotTwoDigits},
    {"PsnInHex", "0123456789ABCDEFFEDCBA9876543210", "1234567890123456", "0A",
     EmvProblem::kPsnNotTwoDigits},
    {"PsnOfThreeDigits", "0123456789ABCDEFFEDCBA9876543210", "1234567890123456", "001",
     EmvProblem::kPsnNotTwoDigits},
};

class MasterKeyRefusals : public ::testing::TestWithParam<MasterKeyRefusal> {};

TEST_P(MasterKeyRefusals, NameTheField) {
  const MasterKeyRefusal& c = GetParam();
  // Both options must refuse with the same problem, so the input checks come before the choice
  // between A and B; every problem must also have a non-empty description.
  for (MasterKeyOption option : {MasterKeyOption::kA, MasterKeyOption::kB}) {
    const MasterKeyDerivation d = DeriveIccMasterKey(HexToBytes(c.imk), c.pan, c.psn, option);
    EXPECT_EQ(d.problem, c.problem);
    EXPECT_NE(std::string(DescribeEmvProblem(d.problem)), "");
  }
}

// The row's name becomes the test name, so each must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, MasterKeyRefusals, ::testing::ValuesIn(kMasterKeyRefusals),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A session-key request with one bad field; an empty hex string gives empty bytes where a row has
// nothing to give.
struct SessionKeyRefusal {
  const char* name;
  const char* mk;
  SessionKeyMethod method;
  const char* atc;
  const char* un;
  const char* r;
  EmvProblem problem;
};

// The master key is 8 bytes; the ATC 1 or 3 bytes; the UN 3 bytes or none for the Mastercard
// method; a given R 5 or 9 bytes. Each must report the field it breaks.
const SessionKeyRefusal kSessionKeyRefusals[] = {
    {"ShortMasterKey", "15E127B56CA51523", SessionKeyMethod::kCommon, "001C", "", "",
     EmvProblem::kIccMasterKeyLength},
    {"AtcOfOneByte", "15E127B56CA515236B0798E9839B10C1", SessionKeyMethod::kCommon, "1C", "", "",
     EmvProblem::kAtcLength},
    {"AtcOfThreeBytes", "15E127B56CA515236B0798E9839B10C1", SessionKeyMethod::kMastercard, "00001C",
     "ABCDEF12", "", EmvProblem::kAtcLength},
    {"UnOfThreeBytes", "15E127B56CA515236B0798E9839B10C1", SessionKeyMethod::kMastercard, "001C",
     "ABCDEF", "", EmvProblem::kUnpredictableNumberLength},
    {"NoUn", "15E127B56CA515236B0798E9839B10C1", SessionKeyMethod::kMastercard, "001C", "", "",
     EmvProblem::kUnpredictableNumberLength},
    {"ShortR", "15E127B56CA515236B0798E9839B10C1", SessionKeyMethod::kGivenR, "", "", "001C000000",
     EmvProblem::kDiversificationLength},
    {"LongR", "15E127B56CA515236B0798E9839B10C1", SessionKeyMethod::kGivenR, "", "",
     "001C00000000000000", EmvProblem::kDiversificationLength},
};

class SessionKeyRefusals : public ::testing::TestWithParam<SessionKeyRefusal> {};

TEST_P(SessionKeyRefusals, NameTheField) {
  const SessionKeyRefusal& c = GetParam();
  const Bytes atc = HexToBytes(c.atc);
  const Bytes un = HexToBytes(c.un);
  const Bytes r = HexToBytes(c.r);
  const SessionKeyDerivation d = DeriveSessionKey(HexToBytes(c.mk), {c.method, atc, un, r});
  EXPECT_EQ(d.problem, c.problem);
  EXPECT_NE(std::string(DescribeEmvProblem(d.problem)), "");
}

INSTANTIATE_TEST_SUITE_P(Table, SessionKeyRefusals, ::testing::ValuesIn(kSessionKeyRefusals),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace tobri::testing
