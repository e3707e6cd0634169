// Application cryptograms and ARPCs (methods 1 and 2) against emv.json, one derivation followed
// from the issuer master key to the ARPC, and the refusals as one table.
#include "payments/emv_cryptogram.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/payments/emv_vectors.h"
#include "tests/support/hex.h"

namespace tobri::testing {
namespace {

// Hex text of any byte span, so results print readably in failures.
std::string Hex(std::span<const uint8_t> bytes) {
  return BytesToHex(bytes.data(), bytes.size());
}

class Cryptogram : public ::testing::TestWithParam<nlohmann::json> {};

TEST_P(Cryptogram, IsMacAlgorithm3OverThePaddedData) {
  const nlohmann::json& c = GetParam();
  const std::string padding_name = c.at("padding");
  // The padding is chosen from the vector's text. Any name containing "method 1" means zero
  // padding, and every other name means ISO 9797 method 2.
  const Padding padding = padding_name.find("method 1") != std::string::npos
                              ? Padding::kZeros
                              : Padding::kIso9797Method2;
  const Bytes data = HexToBytes(c.at("data"));
  const CryptogramComputation a =
      ComputeApplicationCryptogram(HexToBytes(c.at("session_key")), padding, data);
  ASSERT_EQ(a.problem, EmvProblem::kNone);
  EXPECT_EQ(Hex(a.cryptogram), c.at("cryptogram"));
  // Beyond the cryptogram, the padded MAC input must be whole 8-byte blocks and must begin with
  // the unchanged input data.
  ASSERT_EQ(a.padded_data.size() % 8, 0u);
  ASSERT_GE(a.padded_data.size(), data.size());
  EXPECT_TRUE(std::equal(data.begin(), data.end(), a.padded_data.begin()));
}

INSTANTIATE_TEST_SUITE_P(Vectors, Cryptogram,
                         ::testing::ValuesIn(EmvVectorCases("Application cryptogram")));

// The padding methods as they show in padded_data: method 2 always adds 80, method 1 adds zeros
// only up to the block edge, and turns empty data into one zero block.
struct PaddedCase {
  const char* data;
  Padding padding;
  const char* padded;
};

// Rows two and three show the block edge for zero padding: 8 bytes stay 8, while 9 bytes become
// 16. Row one shows that method 2 adds a whole block even to 8 bytes.
const PaddedCase kPaddedCases[] = {
    {"0123456789ABCDEF", Padding::kIso9797Method2, "0123456789ABCDEF8000000000000000"},
    {"0123456789ABCDEF", Padding::kZeros, "0123456789ABCDEF"},
    {"0123456789ABCDEF01", Padding::kZeros, "0123456789ABCDEF0100000000000000"},
    {"", Padding::kZeros, "0000000000000000"},
    {"", Padding::kIso9797Method2, "8000000000000000"},
};

TEST(CryptogramPadding, IsShownAsTheMacSawIt) {
  // Any valid 16-byte key works here: the expected padded data does not depend on it.
  const Bytes key = HexToBytes("3E736BF8D37664348A04E3ABE00DEFC1");
  for (const PaddedCase& c : kPaddedCases) {
    const CryptogramComputation a =
        ComputeApplicationCryptogram(key, c.padding, HexToBytes(c.data));
    ASSERT_EQ(a.problem, EmvProblem::kNone);
    EXPECT_EQ(Hex(a.padded_data), c.padded) << c.data;
    // With padding method 1 the padded data is its own MAC input.
    const CryptogramComputation again =
        ComputeApplicationCryptogram(key, Padding::kZeros, a.padded_data);
    // The cryptogram comparison is made only for zero-padded rows, although again is computed for
    // every row.
    if (c.padding == Padding::kZeros) {
      EXPECT_EQ(Hex(again.cryptogram), Hex(a.cryptogram));
    }
  }
}

class ArpcMethod1 : public ::testing::TestWithParam<nlohmann::json> {};

TEST_P(ArpcMethod1, EnciphersArqcXorArc) {
  const nlohmann::json& c = GetParam();
  // The ARPC is computed from the session key, the 8-byte ARQC and the 2-byte ARC.
  const ArpcComputation a = ComputeArpcMethod1(HexToBytes(c.at("key")), HexToBytes(c.at("arqc")),
                                               HexToBytes(c.at("arc")));
  ASSERT_EQ(a.problem, EmvProblem::kNone);
  EXPECT_EQ(Hex(a.arpc), c.at("arpc"));
  // Rebuilds the expected cipher input by hand: the ARQC with its first two bytes XORed with the
  // ARC and the other six left as they are.
  Bytes expected_input = HexToBytes(c.at("arqc"));
  const Bytes arc = HexToBytes(c.at("arc"));
  expected_input[0] ^= arc[0];
  expected_input[1] ^= arc[1];
  EXPECT_EQ(Hex(a.input), BytesToHex(expected_input));
}

INSTANTIATE_TEST_SUITE_P(Vectors, ArpcMethod1,
                         ::testing::ValuesIn(EmvVectorCases("ARPC method 1")));

class ArpcMethod2 : public ::testing::TestWithParam<nlohmann::json> {};

TEST_P(ArpcMethod2, IsFourBytesOfMacAlgorithm3) {
  const nlohmann::json& c = GetParam();
  const ArpcComputation a =
      ComputeArpcMethod2(HexToBytes(c.at("key")), HexToBytes(c.at("arqc")), HexToBytes(c.at("csu")),
                         HexToBytes(c.at("proprietary_auth_data")));
  ASSERT_EQ(a.problem, EmvProblem::kNone);
  EXPECT_EQ(Hex(a.arpc), c.at("arpc"));
  // Concatenating the hex texts gives the hex of ARQC, CSU and proprietary data laid end to end.
  const std::string data = c.at("arqc").get<std::string>() + c.at("csu").get<std::string>() +
                           c.at("proprietary_auth_data").get<std::string>();
  // The prefix is the data plus one byte, 80, where method 2 padding begins. The zeros after it,
  // up to the block edge, are not checked.
  EXPECT_EQ(Hex(a.input).substr(0, data.size() + 2), data + "80");
}

INSTANTIATE_TEST_SUITE_P(Vectors, ArpcMethod2,
                         ::testing::ValuesIn(EmvVectorCases("ARPC method 2")));

// One card's values from emv.json, followed from the issuer master key: option B (an 18-digit
// PAN), the common session key of ATC 001C, the ARQC, and its ARPC by method 2.
TEST(EmvChain, FromIssuerMasterKeyToArpc) {
  // Derives the ICC master key from the issuer master key, an 18-digit PAN and PSN "23" by option
  // B.
  const MasterKeyDerivation mk =
      DeriveIccMasterKey(HexToBytes("0123456789ABCDEFFEDCBA9876543210"), "000000000000000005", "23",
                         MasterKeyOption::kB);
  ASSERT_EQ(mk.problem, EmvProblem::kNone);
  EXPECT_EQ(Hex(mk.master_key), "2693DF800D95DC5BB487B2879E692F43");
  const Bytes atc = HexToBytes("001C");
  const SessionKeyDerivation sk =
      DeriveSessionKey(mk.master_key, {SessionKeyMethod::kCommon, atc, {}, {}});
  ASSERT_EQ(sk.problem, EmvProblem::kNone);
  EXPECT_EQ(Hex(sk.session_key), "512CE0EC80A45DAB49D5B59492E59BD9");
  const CryptogramComputation arqc = ComputeApplicationCryptogram(
      sk.session_key, Padding::kIso9797Method2,
      HexToBytes(
          "0000000040000000000000000124800004800001241911050152BF45851800001C06011203A0B800"));
  ASSERT_EQ(arqc.problem, EmvProblem::kNone);
  EXPECT_EQ(Hex(arqc.cryptogram), "8CAD6F2489C640B1");
  // Method 2 takes the ARQC just computed, a 4-byte CSU of zeros and 4 bytes of proprietary data.
  const ArpcComputation arpc = ComputeArpcMethod2(sk.session_key, arqc.cryptogram,
                                                  HexToBytes("00000000"), HexToBytes("12345678"));
  ASSERT_EQ(arpc.problem, EmvProblem::kNone);
  EXPECT_EQ(Hex(arpc.arpc), "E39F1876");
}

// One table row: the test name, the problem expected, and a function that breaks one input.
struct CryptogramRefusal {
  const char* name;
  EmvProblem problem;
  // Runs the computation with one field wrong and returns what it found.
  EmvProblem (*run)();
};

// These namespace-scope constants are read only when a row's function runs, after static
// initialisation. The captureless lambdas below can convert to plain function pointers because
// they refer to these globals instead of capturing.
const Bytes kKey = HexToBytes("436B942AD637E08564B532B0EC97CB26");
const Bytes kArqc = HexToBytes("7A788EA6B8A3E733");

// Each row changes exactly one field from a valid input, so the problem returned must name that
// field. The short keys are 8 bytes against the 16 that kKey has.
const CryptogramRefusal kRefusals[] = {
    {"ArqcShortKey", EmvProblem::kSessionKeyLength,
     [] {
       return ComputeApplicationCryptogram(HexToBytes("436B942AD637E085"), Padding::kZeros, kArqc)
           .problem;
     }},
    {"ArqcPkcs7", EmvProblem::kPaddingNotMac,
     [] { return ComputeApplicationCryptogram(kKey, Padding::kPkcs7, kArqc).problem; }},
    {"ArqcNoPadding", EmvProblem::kPaddingNotMac,
     [] { return ComputeApplicationCryptogram(kKey, Padding::kNone, kArqc).problem; }},
    {"Arpc1ShortKey", EmvProblem::kSessionKeyLength,
     [] { return ComputeArpcMethod1(Bytes(8), kArqc, HexToBytes("0000")).problem; }},
    {"Arpc1ShortArqc", EmvProblem::kArqcLength,
     [] { return ComputeArpcMethod1(kKey, HexToBytes("7A788EA6"), HexToBytes("0000")).problem; }},
    {"Arpc1ArcOfOneByte", EmvProblem::kArcLength,
     [] { return ComputeArpcMethod1(kKey, kArqc, HexToBytes("30")).problem; }},
    {"Arpc1ArcOfFourBytes", EmvProblem::kArcLength,
     [] { return ComputeArpcMethod1(kKey, kArqc, HexToBytes("30303030")).problem; }},
    {"Arpc2LongArqc", EmvProblem::kArqcLength,
     [] {
       // An ARQC of 9 bytes, one more than the 8 accepted.
       return ComputeArpcMethod2(kKey, HexToBytes("7A788EA6B8A3E73300"), HexToBytes("00000000"), {})
           .problem;
     }},
    {"Arpc2CsuOfThreeBytes", EmvProblem::kCsuLength,
     [] { return ComputeArpcMethod2(kKey, kArqc, HexToBytes("000000"), {}).problem; }},
    {"Arpc2NineBytesOfProprietaryData", EmvProblem::kProprietaryDataTooLong,
     [] { return ComputeArpcMethod2(kKey, kArqc, HexToBytes("00000000"), Bytes(9)).problem; }},
};

class CryptogramRefusals : public ::testing::TestWithParam<CryptogramRefusal> {};

// Checks both the problem code and that it has a non-empty description for the user.
TEST_P(CryptogramRefusals, NameTheField) {
  const EmvProblem problem = GetParam().run();
  EXPECT_EQ(problem, GetParam().problem);
  EXPECT_NE(std::string(DescribeEmvProblem(problem)), "");
}

// Row names become test names, so they must stay unique and be identifiers.
INSTANTIATE_TEST_SUITE_P(Table, CryptogramRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// With the Arpc2NineBytesOfProprietaryData row, fixes the limit exactly: 8 bytes are accepted and
// 9 are refused.
TEST(ArpcProprietaryData, EightBytesAreTheMost) {
  EXPECT_EQ(ComputeArpcMethod2(kKey, kArqc, HexToBytes("00000000"), Bytes(8)).problem,
            EmvProblem::kNone);
}

}  // namespace
}  // namespace tobri::testing
