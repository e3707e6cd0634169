// CVV, CVV2 and iCVV, and the Luhn check digit: the cases of tests/vectors/payments/
// card_verification.json and the refusals.
#include "payments/card_verification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payments/luhn.h"
#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri::testing {
namespace {

// Returns the cases of the first group whose name starts with the prefix. If none matches it
// returns an empty array, which the tests' ASSERT_FALSE(cases.empty()) catches.
nlohmann::json LoadGroup(const std::string& prefix) {
  const nlohmann::json vectors = LoadVectorFile("payments/card_verification.json");
  for (const auto& group : vectors.at("groups")) {
    if (std::string(group.at("name")).starts_with(prefix)) return group.at("cases");
  }
  return nlohmann::json::array();
}

TEST(Cvv, MatchesThePublishedValues) {
  const nlohmann::json cases = LoadGroup("CVV");
  ASSERT_FALSE(cases.empty());
  for (const auto& row : cases) {
    SCOPED_TRACE(row.dump());
    CvvSteps steps;
    const CardValueRefusal refusal = ComputeCvv(
        HexToBytes(row.at("cvk")), row.at("pan").get<std::string>(),
        row.at("expiry").get<std::string>(), row.at("service_code").get<std::string>(), steps);
    // A refusal converts to false when there is none, so a true value fails and prints its
    // description.
    ASSERT_FALSE(refusal) << DescribeCardValueRefusal(refusal);
    EXPECT_EQ(steps.cvv, row.at("cvv"));
    // Every row is checked against this one data block, so the rows may differ in key only.
    EXPECT_EQ(BytesToHex(steps.data), "22222222222222223333111000000000");
  }
}

TEST(Cvv, KindsPickTheirServiceCode) {
  // CVV keeps the given service code, while CVV2 and iCVV replace it with fixed codes whatever is
  // given.
  EXPECT_EQ(CvvServiceCode(CvvKind::kCvv, "101"), "101");
  EXPECT_EQ(CvvServiceCode(CvvKind::kCvv2, "101"), "000");
  EXPECT_EQ(CvvServiceCode(CvvKind::kIcvv, "101"), "999");
}

TEST(Cvv, RefusesBadInputs) {
  // The key must be 16 bytes, so the first row's 8-byte key is refused before anything else is
  // checked.
  const Bytes cvk = HexToBytes("99999999999999998888888888888888");
  const struct {
    Bytes key;
    const char* pan;
    const char* expiry;
    const char* service_code;
    const char* message;
  } cases[] = {
      {HexToBytes("9999999999999999"), "2222222222222222", "3333", "111",
       "The key has 16 bytes; 8 were given."},
      {cvk, "", "3333", "111", "The PAN has 1 to 19 digits; none were given."},
      {cvk, "22222222222222222222", "3333", "111", "The PAN has 1 to 19 digits; 20 were given."},
      {cvk, "2222222222222222", "33/33", "111", "The expiry date has 4 digits; 5 were given."},
      {cvk, "2222222222222222", "33a3", "111",
       "Character 3 of the expiry date is 'a'; it takes decimal digits only."},
      {cvk, "2222222222222222", "3333", "11", "The service code has 3 digits; 2 were given."},
  };
  for (const auto& c : cases) {
    CvvSteps steps;
    EXPECT_EQ(DescribeCardValueRefusal(ComputeCvv(c.key, c.pan, c.expiry, c.service_code, steps)),
              c.message);
  }
}

TEST(Luhn, MatchesThePublishedNumbers) {
  const nlohmann::json cases = LoadGroup("Luhn");
  ASSERT_FALSE(cases.empty());
  for (const auto& row : cases) {
    const std::string number = row.at("number");
    SCOPED_TRACE(number);
    char digit = 0;
    // The check digit is computed over the number without its last digit. CheckLuhnDigit on the
    // whole number must also return that digit as expected.
    ASSERT_FALSE(ComputeLuhnDigit(number.substr(0, number.size() - 1), digit));
    EXPECT_EQ(std::string(1, digit), row.at("check_digit_of_prefix"));
    bool valid = false;
    char expected = 0;
    ASSERT_FALSE(CheckLuhnDigit(number, valid, expected));
    EXPECT_EQ(valid, row.at("valid").get<bool>());
    EXPECT_EQ(expected, digit);
  }
}

// Every single-digit change of a valid number is caught.
TEST(Luhn, CatchesEverySingleDigitError) {
  const std::string number = "4012345678909";
  // Tries all 13 × 9 = 117 one-digit changes, and each one must make the number invalid.
  for (size_t i = 0; i < number.size(); ++i) {
    for (char d = '0'; d <= '9'; ++d) {
      if (d == number[i]) continue;
      std::string changed = number;
      changed[i] = d;
      bool valid = true;
      char expected = 0;
      ASSERT_FALSE(CheckLuhnDigit(changed, valid, expected));
      EXPECT_FALSE(valid) << changed;
    }
  }
}

TEST(Luhn, RefusesWhatIsNoNumber) {
  char digit = 0;
  bool valid = false;
  // Computing needs at least 1 digit, and checking needs 2: one digit plus its check digit.
  EXPECT_EQ(DescribeCardValueRefusal(ComputeLuhnDigit("", digit)),
            "The number has at least 1 digit; none were given.");
  EXPECT_EQ(DescribeCardValueRefusal(CheckLuhnDigit("7", valid, digit)),
            "The number has at least 2 digits; 1 was given.");
  // The blank is character 5 of "4111 1111", counting from 1.
  EXPECT_EQ(DescribeCardValueRefusal(ComputeLuhnDigit("4111 1111", digit)),
            "Character 5 of the number is ' '; it takes decimal digits only.");
}

}  // namespace
}  // namespace tobri::testing
