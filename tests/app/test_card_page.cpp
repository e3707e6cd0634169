// The Card page: the published Visa PVV, IBM 3624, CVV and Luhn cases through the page, CVV2 and
// iCVV as CVV with their fixed service codes, and the refusals that leave no result showing.
#include <string>
#include <vector>

#include "tests/app/page_fixture.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

constexpr const char* kWritten[] = {"cardpvv", "cardnatural", "cardcvv", "cardcheck"};

class CardPageTest : public PageTest {
 protected:
  void Kind(const std::string& item) {
    form_.Controls().Get<vcl::TComboBox>("cardkind").SetText(item);
  }
  // Clicks and expects no message.
  void Press(const std::string& button) {
    Click(button);
    ExpectMessage("");
  }
};

TEST_F(CardPageTest, PublishedPinVerificationValues) {
  const nlohmann::json file = testing::LoadVectorFile("payments/pin_verification.json");
  int cases = 0;
  for (const auto& group : file["groups"]) {
    const std::string name = group["name"];
    for (const auto& c : group["cases"]) {
      SCOPED_TRACE(c.dump());
      Type("cardpvk", c["pvk"]);
      if (name == "Visa PVV") {
        Type("cardpvki", c["pvki"]);
        Type("cardpin", c["pin"]);
        Type("cardpan", c["pan"]);
        Press("ButtonCardPvv");
        EXPECT_EQ(Text("cardpvv"), c["pvv"]);
      } else {
        Type("cardtable", c["decimalization_table"]);
        Type("cardvalidation", c["validation_data"]);
        // Each way round: the offset from the PIN, and the PIN from the offset.
        Type("cardpin", c["pin"]);
        Type("cardoffset", "");
        Press("ButtonCardOffset");
        EXPECT_EQ(Text("cardoffset"), c["offset"]);
        const std::string natural = Text("cardnatural");
        Type("cardpin", "");
        Press("ButtonCardPin");
        EXPECT_EQ(Text("cardpin"), c["pin"]);
        EXPECT_EQ(Text("cardnatural"), natural);
        if (c["offset"] == "0000") {
          EXPECT_EQ(natural, c["pin"]);
        }
      }
      ++cases;
    }
  }
  EXPECT_EQ(cases, 20);
}

TEST_F(CardPageTest, PublishedCvvAndLuhn) {
  const nlohmann::json file = testing::LoadVectorFile("payments/card_verification.json");
  int cases = 0;
  for (const auto& group : file["groups"]) {
    for (const auto& c : group["cases"]) {
      SCOPED_TRACE(c.dump());
      if (c.contains("cvv")) {
        Kind("CVV");
        Type("cardcvk", c["cvk"]);
        Type("cardpan", c["pan"]);
        Type("cardexpiry", c["expiry"]);
        Type("cardservice", c["service_code"]);
        Press("ButtonCardCvv");
        EXPECT_EQ(Text("cardcvv"), c["cvv"]);
      } else {
        const std::string number = c["number"], digit = c["check_digit_of_prefix"];
        Type("cardnumber", number.substr(0, number.size() - 1));
        Press("ButtonCardLuhnDigit");
        EXPECT_EQ(Text("cardcheck"), digit);
        Type("cardnumber", number);
        Click("ButtonCardLuhnCheck");
        if (c["valid"]) {
          ExpectMessage("");
          EXPECT_EQ(Text("cardcheck"), digit);
        } else {
          EXPECT_EQ(OnlyMessage(),
                    "The number's check digit is " + number.substr(number.size() - 1) +
                        "; the Luhn check digit of the digits before it is " + digit + ".");
          EXPECT_EQ(Text("cardcheck"), "");
        }
      }
      ++cases;
    }
  }
  EXPECT_EQ(cases, 6);
}

// CVV2 is the CVV of service code 000 and iCVV of 999, whatever the service code field holds.
TEST_F(CardPageTest, Cvv2AndIcvvTakeTheirOwnServiceCodes) {
  Type("cardcvk", "99999999999999998888888888888888");
  Type("cardpan", "2222222222222222");
  Type("cardexpiry", "3333");
  for (const auto& [item, code] :
       std::vector<std::pair<std::string, std::string>>{{"CVV2", "000"}, {"iCVV", "999"}}) {
    Kind("CVV");
    Type("cardservice", code);
    Press("ButtonCardCvv");
    const std::string expected = Text("cardcvv");
    Kind(item);
    Type("cardservice", "x");
    Press("ButtonCardCvv");
    EXPECT_EQ(Text("cardcvv"), expected) << item;
  }
}

struct RefusalCase {
  const char* name;
  const char* button;
  const char* pvk;
  const char* pvki;
  const char* pin;
  const char* offset;
  const char* pan;
  const char* table;
  const char* validation;
  const char* cvk;
  const char* expiry;
  const char* service;
  const char* number;
  const char* message;
};

constexpr char kPvk[] = "0123456789ABCDEFFEDCBA9876543210", kTable[] = "1234567890123456",
               kData[] = "1122334455667788", kCvk[] = "99999999999999998888888888888888";

const RefusalCase kRefusals[] = {
    {"PVK length", "ButtonCardPvv", "0123456789ABCDEF", "1", "4524", "", "1122334455667788", "", "",
     "", "", "", "", "The PVK has 16 or 24 bytes; 8 were given."},
    {"PVK not hex", "ButtonCardPvv", "0123456789ABCDEZ", "1", "4524", "", "1122334455667788", "",
     "", "", "", "", "", "PVK: 'Z' at position 16 is not a hex digit."},
    {"PVKI", "ButtonCardPvv", kPvk, "7", "4524", "", "1122334455667788", "", "", "", "", "", "",
     "The PVKI is '7'; it is one digit, 0 to 6."},
    {"PVV PAN", "ButtonCardPvv", kPvk, "1", "4524", "", "11223344556", "", "", "", "", "", "",
     "The PAN has 12 to 19 digits; 11 were given."},
    {"offset PIN", "ButtonCardOffset", kPvk, "", "45x4", "", "", kTable, kData, "", "", "", "",
     "Character 3 of the PIN is 'x'; it takes decimal digits only."},
    {"table length", "ButtonCardOffset", kPvk, "", "4524", "", "", "123456789012345", kData, "", "",
     "", "", "The decimalisation table has 16 digits; 15 were given."},
    {"validation data", "ButtonCardPin", kPvk, "", "", "0000", "", kTable, "11223344556677", "", "",
     "", "", "The validation data has 8 bytes (16 hex digits); 7 were given."},
    {"offset length", "ButtonCardPin", kPvk, "", "", "000", "", kTable, kData, "", "", "", "",
     "The offset has 4 to 12 digits; 3 were given."},
    {"CVK length", "ButtonCardCvv", "", "", "", "", "2222222222222222", "", "", "0123456789ABCDEF",
     "3333", "111", "", "The CVK has 16 bytes; 8 were given."},
    {"expiry", "ButtonCardCvv", "", "", "", "", "2222222222222222", "", "", kCvk, "33a3", "111", "",
     "Character 3 of the expiry date is 'a'; it takes decimal digits only."},
    {"service code", "ButtonCardCvv", "", "", "", "", "2222222222222222", "", "", kCvk, "3333",
     "11", "", "The service code has 3 digits; 2 were given."},
    {"Luhn digit of nothing", "ButtonCardLuhnDigit", "", "", "", "", "", "", "", "", "", "", "",
     "The number has at least 1 digit; none were given."},
    {"Luhn check of a letter", "ButtonCardLuhnCheck", "", "", "", "", "", "", "", "", "", "",
     "4111-1111", "Character 5 of the number is '-'; it takes decimal digits only."},
    {"Luhn check wrong digit", "ButtonCardLuhnCheck", "", "", "", "", "", "", "", "", "", "",
     "4111111111111112",
     "The number's check digit is 2; the Luhn check digit of the digits before it is 1."},
};

class CardRefusal : public CardPageTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refused press shows its message and clears every result an earlier press left, keeping the
// PIN and offset typed unless the press is the one that writes it.
TEST_P(CardRefusal, MessageAndNoResult) {
  const RefusalCase& c = GetParam();
  for (const char* field : kWritten) Type(field, "earlier");
  const std::pair<const char*, const char*> typed[] = {{"cardpvk", c.pvk},
                                                       {"cardpvki", c.pvki},
                                                       {"cardpin", c.pin},
                                                       {"cardoffset", c.offset},
                                                       {"cardpan", c.pan},
                                                       {"cardtable", c.table},
                                                       {"cardvalidation", c.validation},
                                                       {"cardcvk", c.cvk},
                                                       {"cardexpiry", c.expiry},
                                                       {"cardservice", c.service},
                                                       {"cardnumber", c.number}};
  for (const auto& field : typed) Type(field.first, field.second);
  Click(c.button);
  EXPECT_EQ(OnlyMessage(), c.message);
  for (const char* field : kWritten) EXPECT_EQ(Text(field), "") << field;
  const std::string button = c.button;
  EXPECT_EQ(Text("cardpin"), button == "ButtonCardPin" ? "" : c.pin);
  EXPECT_EQ(Text("cardoffset"), button == "ButtonCardOffset" ? "" : c.offset);
}

INSTANTIATE_TEST_SUITE_P(Cases, CardRefusal, ::testing::ValuesIn(kRefusals), CaseName<RefusalCase>);

}  // namespace
}  // namespace tobri
