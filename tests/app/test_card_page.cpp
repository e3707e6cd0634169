// The Card page: the published Visa PVV, IBM 3624, CVV, CVC3 and Luhn cases through the page, CVV2
// and iCVV as CVV with their fixed service codes, each value verified both ways, the notes on a
// PAN whose check digit is wrong, and the refusals that leave no result showing.
#include <string>
#include <vector>

#include "tests/app/page_fixture.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

constexpr const char* kWritten[] = {"cardpvv",    "cardnatural", "cardcvv",  "cardcheck",
                                    "cardtsp",    "cardverdict", "cardcvc3", "cardcvc3binary",
                                    "cardivcvc3", "cardnote"};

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
        EXPECT_EQ(Text("cardcheck"), digit);
        if (c["valid"]) {
          ExpectMessage("");
          EXPECT_EQ(Text("cardverdict"), "valid");
        } else {
          // The page's message, with the right digit shown and no verdict.
          EXPECT_EQ(OnlyMessage(),
                    "The number's check digit is " + number.substr(number.size() - 1) +
                        "; the Luhn check digit of the digits before it is " + digit + ".");
          EXPECT_EQ(Text("cardverdict"), "");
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
    {"CVC3 without a key", "ButtonCardCvc3", "", "", "", "", "5123456789012345", "", "", "", "", "",
     "", "Type the ICC key, or the IMK, PAN and PAN sequence number it is derived from."},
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

// The PVV shows the transformed security parameter it enciphers: the 11 PAN digits before the
// check digit, the PVKI and the PIN's first 4 digits.
TEST_F(CardPageTest, PvvShowsTheTsp) {
  Type("cardpvk", kPvk);
  Type("cardpvki", "1");
  Type("cardpin", "4524");
  Type("cardpan", "1122334455667788");
  Press("ButtonCardPvv");
  EXPECT_EQ(Text("cardpvv"), "8523");
  EXPECT_EQ(Text("cardtsp"), "3344556677814524");
}

struct VerifyCase {
  const char* name;
  const char* button;
  const char* card_field;  // where the card's value is typed
  const char* typed;
  const char* computed_field;
  const char* computed;
  const char* message;  // for a mismatch
};

const VerifyCase kVerifyCases[] = {
    {"PVV matches", "ButtonCardVerifyPvv", "cardcardpvv", "8523", "cardpvv", "8523", ""},
    {"PVV differs", "ButtonCardVerifyPvv", "cardcardpvv", "8532", "cardpvv", "8523",
     "The PVV does not match: computed 8523, typed 8532."},
    {"offset matches", "ButtonCardVerifyOffset", "cardcardoffset", "7710", "cardoffset", "7710",
     ""},
    {"offset differs", "ButtonCardVerifyOffset", "cardcardoffset", "7711", "cardoffset", "7710",
     "The offset does not match: computed 7710, typed 7711."},
    {"CVV matches", "ButtonCardVerifyCvv", "cardcardcvv", "361", "cardcvv", "361", ""},
    {"CVV differs", "ButtonCardVerifyCvv", "cardcardcvv", "316", "cardcvv", "361",
     "The CVV does not match: computed 361, typed 316."},
};

class CardVerify : public CardPageTest, public ::testing::WithParamInterface<VerifyCase> {};

// A match is the verdict alone; a mismatch is the page's message, the computed value still shown
// beside the one typed.
TEST_P(CardVerify, VerdictBesideTheComputedValue) {
  const VerifyCase& c = GetParam();
  Type("cardpvk", kPvk);
  Type("cardpvki", "1");
  Type("cardpin", "1234");
  Type("cardtable", kTable);
  Type("cardvalidation", kData);
  Type("cardcvk", kCvk);
  Type("cardpan", "2222222222222222");
  Type("cardexpiry", "3333");
  Type("cardservice", "111");
  if (std::string(c.button) == "ButtonCardVerifyPvv") {
    Type("cardpin", "4524");
    Type("cardpan", "1122334455667788");
  }
  Type(c.card_field, c.typed);
  Click(c.button);
  ExpectMessage(c.message);
  EXPECT_EQ(Text(c.computed_field), c.computed);
  EXPECT_EQ(Text(c.card_field), c.typed);
  EXPECT_EQ(Text("cardverdict"), *c.message == 0 ? "match" : "no match");
}

INSTANTIATE_TEST_SUITE_P(Cases, CardVerify, ::testing::ValuesIn(kVerifyCases),
                         CaseName<VerifyCase>);

// A card's value that cannot be compared is refused, nothing written.
TEST_F(CardPageTest, VerifyRefusesAValueThatCannotBeCompared) {
  Type("cardpvk", kPvk);
  Type("cardpvki", "1");
  Type("cardpin", "4524");
  Type("cardpan", "1122334455667788");
  const std::pair<const char*, const char*> kCases[] = {
      {"", "The PVV to check is empty; type the card's PVV."},
      {"85x3", "Character 3 of the PVV to check is 'x'; it takes decimal digits only."},
      {"85230", "The PVV to check has 5 digits; the PVV computed has 4."},
  };
  for (const auto& [typed, message] : kCases) {
    Type("cardcardpvv", typed);
    Click("ButtonCardVerifyPvv");
    EXPECT_EQ(OnlyMessage(), message);
    EXPECT_EQ(Text("cardpvv"), "");
    EXPECT_EQ(Text("cardverdict"), "");
  }
}

// The shared CVC3 cases, from the IMK, and again from the ICC key they derive typed in its place.
TEST_F(CardPageTest, SharedCvc3Vectors) {
  const nlohmann::json file = testing::LoadVectorFile("payments/translation_cvc3.json");
  int cases = 0;
  for (const auto& group : file["groups"]) {
    for (const auto& c : group["cases"]) {
      if (c["button"] != "card cvc3") continue;
      SCOPED_TRACE(c["name"].get<std::string>());
      const nlohmann::json& in = c["inputs"];
      const nlohmann::json& expected = c["expected"];
      Type("cardicckey", "");
      Type("cardimk", in["imk"]);
      Type("cardpan", in["pan"]);
      Type("cardpsn", in["psn"]);
      form_.Controls()
          .Get<vcl::TComboBox>("cardtrack")
          .SetText(in["track"] == 1 ? "Track 1" : "Track 2");
      Type("cardtrackdata", in["track_data"]);
      Type("cardatc", in["atc"]);
      Type("cardun", in["un"]);
      for (bool typed_key : {false, true}) {
        if (typed_key) {
          Type("cardimk", "");
          Type("cardicckey", expected["icc_key"]);
        }
        Press("ButtonCardCvc3");
        EXPECT_EQ(Text("cardicckey"), expected["icc_key"]);
        EXPECT_EQ(Text("cardivcvc3"), expected["ivcvc3"]);
        EXPECT_EQ(Text("cardcvc3binary"), expected["cvc3_binary"]);
        EXPECT_EQ(Text("cardcvc3"), expected["cvc3"]);
      }
      ++cases;
    }
  }
  EXPECT_EQ(cases, 2);
}

// The ICC key a CVC3 press derived goes with an edit of the IMK, and the next press derives the
// new one; the CVC3 inputs' refusals name the field.
TEST_F(CardPageTest, Cvc3DerivesItsKeyAgainAfterAnEdit) {
  Type("cardimk", "01234567899876543210012345678998");
  Type("cardpan", "5123456789012345");
  Type("cardpsn", "00");
  Type("cardtrackdata", "5123456789012345=35121010000000000000");
  Type("cardatc", "005E");
  Type("cardun", "00000899");
  Press("ButtonCardCvc3");
  EXPECT_EQ(Text("cardcvc3"), "29488");
  Type("cardpsn", "01");
  EXPECT_EQ(Text("cardicckey"), "");
  Press("ButtonCardCvc3");
  EXPECT_NE(Text("cardicckey"), "");
  EXPECT_NE(Text("cardicckey"), "6D6425FB9401C21AA1F80451AB85DA3B");
  Type("cardatc", "5E");
  Click("ButtonCardCvc3");
  EXPECT_EQ(OnlyMessage(), "The ATC must be 2 bytes (4 hex digits); 1 was given.");
  EXPECT_EQ(Text("cardcvc3"), "");
}

// A PAN whose check digit is wrong gives the value and a note; a right one, no note.
TEST_F(CardPageTest, NotesAPanThatFailsTheLuhnCheck) {
  Type("cardcvk", kCvk);
  Type("cardexpiry", "3333");
  Type("cardservice", "111");
  Type("cardpan", "2222222222222222");
  Press("ButtonCardCvv");
  EXPECT_EQ(Text("cardcvv"), "361");
  EXPECT_EQ(Text("cardnote"),
            "The PAN's check digit is 2; the Luhn check digit of the digits before it is 4.");
  Type("cardpan", "2222222222222224");
  Press("ButtonCardCvv");
  EXPECT_EQ(Text("cardnote"), "");
  Type("cardpvk", kPvk);
  Type("cardpvki", "1");
  Type("cardpin", "4524");
  Type("cardpan", "1122334455667788");
  Press("ButtonCardPvv");
  EXPECT_EQ(Text("cardnote"),
            "The PAN's check digit is 8; the Luhn check digit of the digits before it is 6.");
}

}  // namespace
}  // namespace tobri
