// tobri-cli for the PIN block and Card pages: each button's answer and exit code, the JSON names
// of every field they show and the format a decoded block sets, the shared translation and CVC3
// vectors, and one batch run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/cli/cli_case.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

// The published cases of tests/vectors/payments: ANSI X9.24-1 (formats 0), IBM CCA (1 and 2),
// the X9.24-3 format 4 example, the psec library's PVV, IBM 3624 and CVV cases, Luhn examples.
const CliCase kCases[] = {
    {"encode format 0", "pin encode --format 0 --pin 1234 --pan 4012345678909", 0,
     "041274EDCBA9876F\n", ""},
    {"encode format 1", "pin encode --format 1 --pin 123456 --fill 6ABCFDE1", 0,
     "161234566ABCFDE1\n", ""},
    {"encode format 2", "pin encode --format 2 --pin 123456", 0, "26123456FFFFFFFF\n", ""},
    {"encode format 4 refused", "pin encode --format 4 --pin 1234 --pan 4111111111111111", 1, "",
     "Encode makes the clear blocks of formats 0 to 3; a format 4 block is only made enciphered: "
     "press Encrypt.\n"},
    {"decode", "pin decode --pin-block 341261AAAAEDCBA9 --pan 5555555551234567", 0, "1234\n", ""},
    {"decode refused", "pin decode --pin-block 541274EDCBA9876F --pan 4012345678909", 1, "",
     "The control field of the PIN block is 5; an 8-byte block is format 0, 1, 2 or 3.\n"},
    {"encrypt format 0",
     "pin encrypt --format 0 --pin 123456 --pan 4451234567890129 --key "
     "E8DD93B8AF13999C7644C0FE11F5D2A7",
     0, "ABC5E23474210DAC\n", ""},
    {"encrypt format 4",
     "pin encrypt --format 4 --pin 1234 --pan 4111111111111111 --fill 2F69ADDE2E9E7ACE --key "
     "AF8CB133A78F8DC2D1359F18527593FB",
     0, "A912150391AB65A67E52883D81CE2D15\n", ""},
    {"decrypt format 4",
     "pin decrypt --pan 4111111111111111 --key AF8CB133A78F8DC2D1359F18527593FB "
     "--encrypted-pin-block A912150391AB65A67E52883D81CE2D15",
     0, "1234\n", ""},
    {"decrypt short key",
     "pin decrypt --pan 4451234567890129 --key E8DD93B8AF13999C --encrypted-pin-block "
     "ABC5E23474210DAC",
     1, "", "A key for formats 0 to 3 is a triple DES key of 16 or 24 bytes; 8 were given.\n"},
    {"format 5", "pin encode --format 5 --pin 1234", 2, "", nullptr},
    {"pvv",
     "card pvv --pvk 0123456789ABCDEFFEDCBA9876543210 --pvki 1 --pin 4524 --pan "
     "1122334455667788",
     0, "8523\n", ""},
    {"ibm-offset",
     "card ibm-offset --pvk 0123456789ABCDEFFEDCBA9876543210 --table 1234567890123456 "
     "--validation-data 1122334455667788 --pin 1234",
     0, "7710\n", ""},
    {"ibm-pin",
     "card ibm-pin --pvk 0123456789ABCDEFFEDCBA9876543210 --table 1234567890123456 "
     "--validation-data 1122334455667788 --offset 1111",
     0, "5635\n", ""},
    {"cvv",
     "card cvv --kind cvv --cvk 99999999999999998888888888888888 --pan 2222222222222222 "
     "--expiry 3333 --service-code 111",
     0, "361\n", ""},
    {"luhn-digit", "card luhn-digit --number 7992739871", 0, "3\n", ""},
    {"luhn-check", "card luhn-check --number 4012345678909", 0, "9\n", ""},
    {"luhn-check wrong", "card luhn-check --number 4123456789012345", 1, "",
     "The number's check digit is 5; the Luhn check digit of the digits before it is 9.\n"},
    {"pvv refused", "card pvv --pvk 0123456789ABCDEF --pvki 1 --pin 4524 --pan 1122334455667788", 1,
     "", "The PVK has 16 or 24 bytes; 8 were given.\n"},
    {"kind unknown", "card cvv --kind cvv3", 2, "", nullptr},
    {"translate to format 4",
     "pin translate --key 042666B49184CF5C68DE9628D0397B36 --encrypted-pin-block 1B9C1845EB993A7A "
     "--pan 4012345678909 --to-key AF8CB133A78F8DC2D1359F18527593FB --to-format 4 --to-pan "
     "4111111111111111 --fill 2F69ADDE2E9E7ACE",
     0, "A912150391AB65A67E52883D81CE2D15\n", ""},
    {"translate to format 1 refused",
     "pin translate --key E8DD93B8AF13999C7644C0FE11F5D2A7 --encrypted-pin-block ABC5E23474210DAC "
     "--pan 4451234567890129 --to-key E8DD93B8AF13999C7644C0FE11F5D2A7 --to-format 1 --fill "
     "6ABCFDE1",
     1, "",
     "A format 0 block is bound to its PAN and is never translated to format 1, which carries "
     "none.\n"},
    {"translate to format 2", "pin translate --to-format 2", 2, "", nullptr},
    {"cvc3",
     "card cvc3 --imk 01234567899876543210012345678998 --pan 5123456789012345 --psn 00 --track 2 "
     "--track-data 5123456789012345D35121010000000000000F --atc 005E --un 00000899",
     0, "29488\n", ""},
    {"cvc3 track 3", "card cvc3 --track 3", 2, "", nullptr},
    {"verify-pvv",
     "card verify-pvv --pvk 0123456789ABCDEFFEDCBA9876543210 --pvki 1 --pin 4524 --pan "
     "1122334455667788 --card-pvv 8523",
     0, "match\n", ""},
    {"verify-pvv no match",
     "card verify-pvv --pvk 0123456789ABCDEFFEDCBA9876543210 --pvki 1 --pin 4524 --pan "
     "1122334455667788 --card-pvv 8524",
     1, "", "The PVV does not match: computed 8523, typed 8524.\n"},
    {"verify-offset",
     "card verify-offset --pvk 0123456789ABCDEFFEDCBA9876543210 --table 1234567890123456 "
     "--validation-data 1122334455667788 --pin 1234 --card-offset 7710",
     0, "match\n", ""},
    {"verify-offset no match",
     "card verify-offset --pvk 0123456789ABCDEFFEDCBA9876543210 --table 1234567890123456 "
     "--validation-data 1122334455667788 --pin 1234 --card-offset 0000",
     1, "", "The offset does not match: computed 7710, typed 0000.\n"},
    {"verify-cvv",
     "card verify-cvv --kind cvv2 --cvk 99999999999999998888888888888888 --pan 2222222222222222 "
     "--expiry 3333 --card-cvv 000",
     1, "", "The CVV2 does not match: computed 502, typed 000.\n"},
};

// An empty fixture. kCases supplies the PIN and card buttons, and exit 2 for unknown values such
// as format 5, kind cvv3, to-format 2 and track 3.
class CliPinCard : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliPinCard, AnswerAndExitCode) {
  ExpectCliCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, CliPinCard, ::testing::ValuesIn(kCases), CliCaseName);

// Appends --json and checks the exit code with EXPECT, so the output is still parsed and the test
// goes on. If the output is not JSON, parse throws, and gtest reports that as a failure.
nlohmann::json Json(const std::string& arguments, int exit_code) {
  const CliResult r = RunCli(arguments + " --json");
  EXPECT_EQ(r.exit_code, exit_code) << r.err;
  return nlohmann::json::parse(r.out);
}

TEST(CliPin, EncryptJsonNamesEveryStep) {
  // The fill is given, so everything except the enciphering is fixed and can be checked digit by
  // digit.
  const nlohmann::json j = Json(
      "pin encrypt --format 3 --pin 123456 --pan 2223334445550 --fill AFBECDDC --key "
      "0123456789ABCDEFFEDCBA9876543210",
      0);
  // The PIN field is control 3, length 6, the PIN, then the fill: 3, 6, 123456 and AFBECDDC. The
  // PAN field is 0000 followed by the 12 digits before the check digit, 222333444555. The PIN
  // block is their XOR; for example, the third byte is 34 ^ 22 = 16.
  EXPECT_EQ(j["fields"]["pin-field"], "36123456AFBECDDC");
  EXPECT_EQ(j["fields"]["pan-field"], "0000222333444555");
  EXPECT_EQ(j["fields"]["pin-block"], "361216759CFA8889");
  // Only the length of the enciphered block is pinned: 16 hex digits, one 8-byte block.
  EXPECT_EQ(j["fields"]["encrypted-pin-block"].get<std::string>().size(), 16u);
  EXPECT_EQ(j["fields"]["pin"], "123456");
  EXPECT_EQ(j["choices"]["format"], "3");
  EXPECT_EQ(j["message"], nullptr);
}

TEST(CliPin, DecodeAndDecryptSetTheFormat) {
  // The format choice is taken from the block's control digit, 2 here.
  nlohmann::json j = Json("pin decode --pin-block 26123456FFFFFFFF", 0);
  EXPECT_EQ(j["fields"]["pin"], "123456");
  EXPECT_EQ(j["choices"]["format"], "2");
  j = Json(
      "pin decrypt --pan 4111111111111111 --key AF8CB133A78F8DC2D1359F18527593FB "
      "--encrypted-pin-block A912150391AB65A67E52883D81CE2D15",
      0);
  EXPECT_EQ(j["fields"]["pin"], "1234");
  EXPECT_EQ(j["fields"]["pin-block"], "");  // format 4 has no clear block
  EXPECT_EQ(j["choices"]["format"], "4");
}

TEST(CliPin, ARefusalShowsNoResult) {
  // Format 3 needs 8 fill digits here, and only one is given.
  const nlohmann::json j =
      Json("pin encode --format 3 --pin 123456 --pan 2223334445550 --fill 1", 1);
  EXPECT_EQ(j["message"]["text"], "With this PIN, format 3 needs 8 fill digits; 1 was given.");
  // None of the four results keeps a value after the refusal.
  for (const char* name : {"pin-field", "pan-field", "pin-block", "encrypted-pin-block"})
    EXPECT_EQ(j["fields"][name], "") << name;
}

TEST(CliCard, JsonNamesEveryField) {
  // The offset is the PIN minus the natural PIN, digit by digit, mod 10: 1-4, 2-5, 3-2 and 4-4
  // give 7710. The ibm-pin case runs this the other way, 4524 + 1111 = 5635.
  nlohmann::json j = Json(
      "card ibm-offset --pvk 0123456789ABCDEFFEDCBA9876543210 --table 1234567890123456 "
      "--validation-data 1122334455667788 --pin 1234",
      0);
  EXPECT_EQ(j["fields"]["offset"], "7710");
  EXPECT_EQ(j["fields"]["natural-pin"], "4524");
  // The JSON carries every field of the card page, whichever button was pressed.
  for (const char* name : {"pvk", "pvki", "pin", "pan", "table", "validation-data", "cvk", "expiry",
                           "service-code", "number", "pvv", "cvv", "check-digit"})
    EXPECT_TRUE(j["fields"].contains(name)) << name;
  // The kind choice shows cvv although ibm-offset does not use it.
  EXPECT_EQ(j["choices"]["kind"], "cvv");
  // A wrong check digit: the page's message, the right digit shown and no verdict.
  j = Json("card luhn-check --number 4123456789012345", 1);
  EXPECT_EQ(j["fields"]["check-digit"], "9");
  EXPECT_EQ(j["fields"]["verdict"], "");
  j = Json("card luhn-check --number 4012345678909", 0);
  EXPECT_EQ(j["fields"]["verdict"], "valid");
}

// The computed values stay beside the card's on a mismatch; the PVV shows its TSP.
TEST(CliCard, VerifyWritesTheComputedValues) {
  // The TSP is the 11 PAN digits before the check digit, 33445566778, then the PVKI 1, then the
  // PIN 4524.
  nlohmann::json j = Json(
      "card verify-pvv --pvk 0123456789ABCDEFFEDCBA9876543210 --pvki 1 --pin 4524 --pan "
      "1122334455667788 --card-pvv 1111",
      1);
  EXPECT_EQ(j["fields"]["verdict"], "no match");
  EXPECT_EQ(j["fields"]["pvv"], "8523");
  EXPECT_EQ(j["fields"]["tsp"], "3344556677814524");
  EXPECT_EQ(j["fields"]["card-pvv"], "1111");
  j = Json(
      "card verify-offset --pvk 0123456789ABCDEFFEDCBA9876543210 --table 1234567890123456 "
      "--validation-data 1122334455667788 --pin 1234 --card-offset 7710",
      0);
  EXPECT_EQ(j["fields"]["verdict"], "match");
  EXPECT_EQ(j["fields"]["offset"], "7710");
  EXPECT_EQ(j["fields"]["natural-pin"], "4524");
  j = Json(
      "card verify-cvv --kind cvv --cvk 99999999999999998888888888888888 --pan 2222222222222222 "
      "--expiry 3333 --service-code 111 --card-cvv 361",
      0);
  EXPECT_EQ(j["fields"]["verdict"], "match");
  EXPECT_EQ(j["fields"]["cvv"], "361");
}

// A PAN whose check digit is wrong: the result, exit 0, and the note in its field.
TEST(CliPinCard, APanThatFailsTheLuhnCheckIsNoted) {
  // This PAN differs from 4012345678909 only in its check digit. Format 0 uses the 12 digits
  // before it, so the block is the same, and the wrong digit only adds a note; the exit code stays
  // 0 and the message stays null.
  nlohmann::json j = Json("pin encode --format 0 --pin 1234 --pan 4012345678901", 0);
  EXPECT_EQ(j["fields"]["pin-block"], "041274EDCBA9876F");
  EXPECT_EQ(j["fields"]["note"],
            "The PAN's check digit is 1; the Luhn check digit of the digits before it is 9.");
  EXPECT_EQ(j["message"], nullptr);
  j = Json("pin encode --format 0 --pin 1234 --pan 4012345678909", 0);
  EXPECT_EQ(j["fields"]["note"], "");
  j = Json(
      "card cvv --kind cvv --cvk 99999999999999998888888888888888 --pan 2222222222222222 "
      "--expiry 3333 --service-code 111",
      0);
  // Card buttons add the same kind of note: the CVV is computed and the check digit of
  // 2222222222222222 is noted.
  EXPECT_EQ(j["fields"]["cvv"], "361");
  EXPECT_EQ(j["fields"]["note"],
            "The PAN's check digit is 2; the Luhn check digit of the digits before it is 4.");
}

// The option of a vector's input, and its value as the command line takes it.
std::string Arguments(const std::string& page_button, const nlohmann::json& inputs) {
  // Turns a vector's inputs into options, with underscores made hyphens and integers written in
  // decimal. For example, {"to_format": 4} adds " --to-format 4".
  std::string line = page_button;
  for (const auto& [name, value] : inputs.items()) {
    std::string option = name;
    for (char& ch : option)
      if (ch == '_') ch = '-';
    line += " --" + option + " " +
            (value.is_string() ? value.get<std::string>() : std::to_string(value.get<int>()));
  }
  return line;
}

// The shared translation and CVC3 vectors through tobri-cli: every field by its JSON name, and
// the refusals with nothing of translate's writes left.
TEST(CliPinCard, SharedTranslationAndCvc3Vectors) {
  // The file may hold other buttons; only pin translate and card cvc3 cases are run.
  const nlohmann::json file = testing::LoadVectorFile("payments/translation_cvc3.json");
  int cases = 0;
  for (const auto& group : file["groups"]) {
    for (const auto& c : group["cases"]) {
      const std::string button = c["button"];
      if (button != "pin translate" && button != "card cvc3") continue;
      const std::string line = Arguments(button, c["inputs"]);
      SCOPED_TRACE(line);
      const nlohmann::json& expected = c["expected"];
      // value() gives false when a case has no refused key.
      const bool refused = expected.value("refused", false);
      const nlohmann::json j = Json(line, refused ? 1 : 0);
      if (refused) {
        // On a refusal, all three blocks that translate could write are empty.
        for (const char* name : {"translated-pin-block", "pin-block", "to-pin-block"})
          EXPECT_EQ(j["fields"][name], "") << name;
      }
      for (const auto& [name, value] : expected.items()) {
        std::string field = name;
        for (char& ch : field)
          if (ch == '_') ch = '-';
        // format is a choice and is compared as a string. refused is not a field. Every other
        // expected name is checked under its hyphenated form.
        if (field == "format") {
          EXPECT_EQ(j["choices"]["format"], std::to_string(value.get<int>()));
        } else if (field != "refused") {
          EXPECT_EQ(j["fields"][field], value) << field;
        }
      }
      ++cases;
    }
  }
  // The count makes sure the filter above did not quietly match fewer cases than the file holds.
  EXPECT_EQ(cases, 12);
}

TEST(CliPinCard, BatchAnswersEachLine) {
  // Three requests: two answers and one refusal, each on its own line.
  const std::string input =
      R"({"page": "pin", "button": "encode", "fields": {"pin": "1234", "pan": "4012345678909"}, )"
      R"("choices": {"format": "0"}})"
      "\n"
      R"({"page": "card", "button": "cvv", "fields": {"cvk": "99999999999999998888888888888888", )"
      R"("pan": "2222222222222222", "expiry": "3333", "service-code": "111"}, )"
      R"("choices": {"kind": "cvv"}})"
      "\n"
      R"({"page": "card", "button": "luhn-check", "fields": {"number": "4123456789012345"}})"
      "\n";
  const CliResult r = RunCli("batch", input);
  // With the third line refused, the whole batch exits 1, yet it still answers every line in
  // order.
  EXPECT_EQ(r.exit_code, 1);
  std::istringstream lines(r.out);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(nlohmann::json::parse(line)["fields"]["pin-block"], "041274EDCBA9876F");
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(nlohmann::json::parse(line)["fields"]["cvv"], "361");
  ASSERT_TRUE(std::getline(lines, line));
  const nlohmann::json refused = nlohmann::json::parse(line);
  EXPECT_EQ(refused["message"]["text"],
            "The number's check digit is 5; the Luhn check digit of the digits before it is 9.");
  // The refused answer still shows the right check digit, as the plain luhn-check refusal does.
  EXPECT_EQ(refused["fields"]["check-digit"], "9");
  // Exactly one answer per request, with nothing after the third.
  EXPECT_FALSE(std::getline(lines, line));
}

}  // namespace
}  // namespace tobri
