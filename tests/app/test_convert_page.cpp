// The Convert page: every pair of formats, decimal through GMP at its limits, the refusals that
// leave the fields alone, and the swap.
#include <gmpxx.h>

#include <string>

#include "tests/app/page_fixture.h"

namespace tobri {
namespace {

struct ConvertCase {
  const char* name;
  const char* from;
  const char* to;
  const char* data;
  const char* result;   // "" when refused
  const char* message;  // "" when none
};

const ConvertCase kConvertCases[] = {
    {"hex to decimal", "hex", "decimal", "01 00", "256", ""},
    {"hex zero to decimal", "hex", "decimal", "0000", "0", ""},
    {"leading zero bytes count for nothing", "hex", "decimal", "00FF", "255", ""},
    {"decimal to hex", "decimal", "hex", "65536", "010000", ""},
    {"decimal zero is one byte", "decimal", "hex", "0", "00", ""},
    {"decimal with blanks and commas", "decimal", "hex", "1,000 000", "0F4240", ""},
    {"hex to text", "hex", "text", "68C3A9", "hé", ""},
    {"text to hex", "text", "hex", "hé", "68C3A9", ""},
    {"text to Base64", "text", "Base64", "foobar", "Zm9vYmFy", ""},
    {"Base64 to hex", "Base64", "hex", "Zm9vYg==", "666F6F62", ""},
    {"hex tidied", "hex", "hex", "0xde:ad", "DEAD", ""},
    {"empty data gives an empty result", "hex", "decimal", "", "", ""},
    {"bad hex digit", "hex", "decimal", "12 3z", "", "Data: 'z' at position 5 is not a hex digit."},
    {"odd hex", "hex", "text", "abc", "",
     "Data has 3 hex digits; whole bytes need an even number."},
    {"bad decimal digit", "decimal", "hex", "12a", "",
     "Data: 'a' at position 3 is not a decimal digit."},
    {"a minus sign is not a digit", "decimal", "hex", "-5", "",
     "Data: '-' at position 1 is not a decimal digit."},
    {"not text", "hex", "text", "FF", "",
     "The result is not valid UTF-8 text: byte 1 of 1 is FF. Show it as hex or Base64."},
    {"bad Base64", "Base64", "hex", "Zm9v#", "",
     "Data: '#' at position 5 is not a Base64 character."},
};

class ConvertFlow : public PageTest, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(ConvertFlow, FieldsAndMessage) {
  const ConvertCase& c = GetParam();
  form_.Controls().Get<vcl::TComboBox>("convertfrom").SetText(c.from);
  form_.Controls().Get<vcl::TComboBox>("convertto").SetText(c.to);
  Type("convertresult", "previous");
  Type("convertdata", c.data);
  Click("ButtonConvert");
  const std::vector<std::string> messages = TakeMessages();
  EXPECT_EQ(Text("convertdata"), c.data);
  EXPECT_EQ(Text("convertresult"), c.result);
  if (*c.message == '\0') {
    EXPECT_TRUE(messages.empty());
  } else {
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], c.message);
    EXPECT_EQ(LastKinds()[0], vcl::RecordedMessage::kError);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertFlow, ::testing::ValuesIn(kConvertCases),
                         CaseName<ConvertCase>);

class ConvertPageTest : public PageTest {
 protected:
  std::string Convert(const char* from, const char* to, const std::string& data) {
    form_.Controls().Get<vcl::TComboBox>("convertfrom").SetText(from);
    form_.Controls().Get<vcl::TComboBox>("convertto").SetText(to);
    Type("convertdata", data);
    Type("convertresult", "");
    Click("ButtonConvert");
    return Text("convertresult");
  }
};

// 10,000 digits are the limit both ways; GMP's own printing is the reference.
TEST_F(ConvertPageTest, DecimalUpToTenThousandDigits) {
  const std::string nines(10000, '9');
  const mpz_class number(nines);
  const std::string hex = Convert("decimal", "hex", nines);
  EXPECT_TRUE(TakeMessages().empty());
  std::string expected = number.get_str(16);
  if (expected.size() % 2 != 0) expected.insert(0, "0");
  for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(hex, expected);
  EXPECT_EQ(Convert("hex", "decimal", hex), nines);
  EXPECT_TRUE(TakeMessages().empty());

  Convert("decimal", "hex", nines + "9");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{
                                "Data has 10001 decimal digits; at most 10000 are converted."});
  // 10^10000 has 10,001 digits, one more than the output takes.
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, 10000);
  const std::string too_long =
      "The number has more than 10000 decimal digits; decimal output "
      "stops there.";
  Convert("hex", "decimal",
          power.get_str(16).size() % 2 ? "0" + power.get_str(16) : power.get_str(16));
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{too_long});
  Convert("hex", "decimal", std::string(2 * 5000, 'F'));
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{too_long});
}

TEST_F(ConvertPageTest, SwapTurnsTheResultIntoTheData) {
  EXPECT_EQ(Convert("text", "Base64", "hello"), "aGVsbG8=");
  Click("ButtonConvSwap");
  EXPECT_EQ(Text("convertfrom"), "Base64");
  EXPECT_EQ(Text("convertto"), "text");
  EXPECT_EQ(Text("convertdata"), "aGVsbG8=");
  EXPECT_EQ(Text("convertresult"), "");
  Click("ButtonConvert");
  EXPECT_EQ(Text("convertresult"), "hello");
}

TEST_F(ConvertPageTest, StartsFromHexToDecimal) {
  EXPECT_EQ(Text("convertfrom"), "hex");
  EXPECT_EQ(Text("convertto"), "decimal");
}

}  // namespace
}  // namespace tobri
