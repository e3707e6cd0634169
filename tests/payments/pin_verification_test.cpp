// Visa PVV and IBM 3624 offsets and PINs: every case of tests/vectors/payments/
// pin_verification.json, the two IBM directions undoing each other, and the refusals.
#include "payments/pin_verification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri::testing {
namespace {

// Pairs one row of the vector file with the name of the group it came from; the group name is used
// only when a failing case is printed.
struct VerificationCase {
  std::string group;
  nlohmann::json row;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing parameter is shown as
// its group and JSON row rather than as raw bytes.
void PrintTo(const VerificationCase& c, std::ostream* os) {
  *os << c.group << ": " << c.row.dump();
}

// Reads the whole vector file on each call and keeps the rows of every group whose name starts
// with `prefix`, in file order; a prefix that matches no group gives an empty list.
std::vector<VerificationCase> LoadGroup(const std::string& prefix) {
  std::vector<VerificationCase> cases;
  const nlohmann::json vectors = LoadVectorFile("payments/pin_verification.json");
  for (const auto& group : vectors.at("groups")) {
    const std::string name = group.at("name");
    if (!name.starts_with(prefix)) continue;
    for (const auto& row : group.at("cases")) cases.push_back({name, row});
  }
  return cases;
}

// Converts a string field of a row; `at` throws when the field is missing, and the conversion
// throws when the field is not a JSON string.
std::string Str(const nlohmann::json& row, const char* name) {
  return row.at(name);
}

class VisaPvv : public ::testing::TestWithParam<VerificationCase> {};

TEST_P(VisaPvv, MatchesThePublishedValue) {
  const nlohmann::json& row = GetParam().row;
  PvvSteps steps;
  // A refusal tests false when the inputs were accepted, so the assertion stops the case before
  // `steps` is read if anything was refused.
  const CardValueRefusal refusal = ComputeVisaPvv(HexToBytes(row.at("pvk")), Str(row, "pvki"),
                                                  Str(row, "pin"), Str(row, "pan"), steps);
  ASSERT_FALSE(refusal) << DescribeCardValueRefusal(refusal);
  EXPECT_EQ(steps.pvv, row.at("pvv"));
  const std::string pan = row.at("pan");
  // The transformed security parameter is the 11 PAN digits before the check digit, then the PVKI,
  // then the first four PIN digits. For PAN "1122334455667788", `size() - 12` is 4, giving
  // "33445566778"; with PVKI "1" and PIN "4524" the expected value is "3344556677814524".
  EXPECT_EQ(steps.tsp, pan.substr(pan.size() - 12, 11) + std::string(row.at("pvki")) +
                           std::string(row.at("pin")).substr(0, 4));
}

INSTANTIATE_TEST_SUITE_P(Vectors, VisaPvv, ::testing::ValuesIn(LoadGroup("Visa PVV")));

class Ibm3624 : public ::testing::TestWithParam<VerificationCase> {};

// Each row runs both ways: the offset from the PIN and the PIN from the offset.
TEST_P(Ibm3624, OffsetAndPinAgree) {
  const nlohmann::json& row = GetParam().row;
  const Bytes pvk = HexToBytes(row.at("pvk"));
  const Bytes validation_data = HexToBytes(row.at("validation_data"));
  const std::string table = row.at("decimalization_table");
  Ibm3624Steps from_pin;
  const CardValueRefusal refusal =
      ComputeIbm3624Offset(pvk, table, validation_data, Str(row, "pin"), from_pin);
  ASSERT_FALSE(refusal) << DescribeCardValueRefusal(refusal);
  EXPECT_EQ(from_pin.offset, row.at("offset"));
  Ibm3624Steps from_offset;
  // Given the same key, table and validation data, the reverse direction must give back the row's
  // PIN and the same natural PIN as the forward direction.
  ASSERT_FALSE(ComputeIbm3624Pin(pvk, table, validation_data, Str(row, "offset"), from_offset));
  EXPECT_EQ(from_offset.pin, row.at("pin"));
  EXPECT_EQ(from_offset.natural_pin, from_pin.natural_pin);
}

INSTANTIATE_TEST_SUITE_P(Vectors, Ibm3624, ::testing::ValuesIn(LoadGroup("IBM 3624")));

// The natural PIN is the enciphered validation data's first N hex digits through the table, so a
// longer PIN extends a shorter one's natural PIN.
TEST(Ibm3624Length, NaturalPinGrowsWithThePin) {
  // The same double-length key and 8-byte validation data as `Pvk` and `Data` below, which pass
  // every length check.
  const Bytes pvk = HexToBytes("0123456789ABCDEFFEDCBA9876543210");
  const Bytes data = HexToBytes("1122334455667788");
  Ibm3624Steps four;
  Ibm3624Steps twelve;
  // The length of the offset sets how many natural-PIN digits are produced: four here and twelve
  // on the next line.
  ASSERT_FALSE(ComputeIbm3624Pin(pvk, "1234567890123456", data, "0000", four));
  ASSERT_FALSE(ComputeIbm3624Pin(pvk, "1234567890123456", data, "000000000000", twelve));
  EXPECT_EQ(four.natural_pin, "4524");
  EXPECT_EQ(twelve.natural_pin.substr(0, 4), "4524");
  EXPECT_EQ(twelve.natural_pin.size(), 12u);
}

// Holds a refusal that was already computed when the table was built, not the inputs; the test
// compares only its fault and its wording.
struct RefusalCase {
  const char* name;
  CardValueRefusal refusal;
  CardValueFault fault;
  const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

// The returned name becomes the suffix of each generated test, so every `name` in the table must
// be unique and must be a valid test name.
std::string RefusalName(const ::testing::TestParamInfo<RefusalCase>& param) {
  return param.param.name;
}

// Shared by the helpers below. The helpers are called while the refusal table is built, so these
// must already be initialised at that point.
const Bytes Pvk = HexToBytes("0123456789ABCDEFFEDCBA9876543210");
const Bytes Data = HexToBytes("1122334455667788");

// Each helper discards its steps and returns only the refusal.
CardValueRefusal Pvv(const Bytes& pvk, std::string_view pvki, std::string_view pin,
                     std::string_view pan) {
  PvvSteps steps;
  return ComputeVisaPvv(pvk, pvki, pin, pan, steps);
}

CardValueRefusal Offset(std::string_view table, const Bytes& data, std::string_view pin) {
  Ibm3624Steps steps;
  return ComputeIbm3624Offset(Pvk, table, data, pin, steps);
}

// The table and validation data are fixed at valid values, so only the offset can cause a refusal.
CardValueRefusal PinFromOffset(std::string_view offset) {
  Ibm3624Steps steps;
  return ComputeIbm3624Pin(Pvk, "1234567890123456", Data, offset, steps);
}

class PinVerificationRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PinVerificationRefusals, NamesTheFault) {
  EXPECT_EQ(GetParam().refusal.fault, GetParam().fault);
  EXPECT_EQ(DescribeCardValueRefusal(GetParam().refusal), GetParam().message);
}

// Character positions in the messages count from 1. In "11223344556677X8" the 'X' is at zero-based
// index 14 and is reported as character 15; in "12b4" the 'b' is reported as character 3. "7" is a
// digit but lies outside 0 to 6, so it is a character fault, whereas "12" is a length fault.
INSTANTIATE_TEST_SUITE_P(
    Table, PinVerificationRefusals,
    ::testing::Values(
        RefusalCase{"PvvShortPan", Pvv(Pvk, "1", "4524", "12345678901"), CardValueFault::kLength,
                    "The PAN has 12 to 19 digits; 11 were given."},
        RefusalCase{"PvvPanLetter", Pvv(Pvk, "1", "4524", "11223344556677X8"),
                    CardValueFault::kCharacter,
                    "Character 15 of the PAN is 'X'; it takes decimal digits only."},
        RefusalCase{"PvkiSeven", Pvv(Pvk, "7", "4524", "1122334455667788"),
                    CardValueFault::kCharacter, "The PVKI is '7'; it is one digit, 0 to 6."},
        RefusalCase{"PvkiTwoDigits", Pvv(Pvk, "12", "4524", "1122334455667788"),
                    CardValueFault::kLength, "The PVKI has 1 digit; 2 were given."},
        RefusalCase{"PvvPinOfThree", Pvv(Pvk, "1", "452", "1122334455667788"),
                    CardValueFault::kLength, "The PIN has 4 to 12 digits; 3 were given."},
        RefusalCase{"PvkOfEightBytes",
                    Pvv(HexToBytes("0123456789ABCDEF"), "1", "4524", "1122334455667788"),
                    CardValueFault::kLength, "The key has 16 or 24 bytes; 8 were given."},
        RefusalCase{"TableOfFifteen", Offset("123456789012345", Data, "1234"),
                    CardValueFault::kLength,
                    "The decimalisation table has 16 digits; 15 were given."},
        RefusalCase{"TableWithHex", Offset("12345678901234A6", Data, "1234"),
                    CardValueFault::kCharacter,
                    "Character 15 of the decimalisation table is 'A'; it takes decimal digits "
                    "only."},
        RefusalCase{"ShortValidationData", Offset("1234567890123456", HexToBytes("1122"), "1234"),
                    CardValueFault::kLength,
                    "The validation data has 8 bytes (16 hex digits); 2 were given."},
        RefusalCase{"OffsetPinOfThirteen", Offset("1234567890123456", Data, "1234567890123"),
                    CardValueFault::kLength, "The PIN has 4 to 12 digits; 13 were given."},
        RefusalCase{"OffsetLetter", PinFromOffset("12b4"), CardValueFault::kCharacter,
                    "Character 3 of the offset is 'b'; it takes decimal digits only."}),
    RefusalName);

}  // namespace
}  // namespace tobri::testing
