// tobri-cli for the Keys and MAC pages: each command's answer and exit code, repeated component
// options in order, verify's exit code, and the JSON with every check value.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/cli/cli_case.h"
#include "tests/cli/cli_runner.h"

namespace tobri {
namespace {

// Values from the page tests: the usual test keys' check values, RFC 4493 example 2, RFC 4231
// test case 2, the ICAO Doc 9303 retail MAC example.
const CliCase kCases[] = {
    {"kcv classic", "keys kcv --key 0123456789ABCDEF", 0, "D5D44F\n", ""},
    {"kcv double length", "keys kcv --key '0123456789ABCDEF FEDCBA9876543210' --family des", 0,
     "08D7B4\n", ""},
    {"kcv AES by CMAC",
     "keys kcv --key 2B7E151628AED2A6ABF7158809CF4F3C --family aes --method cmac", 0,
     "7AD386C376\n", ""},
    {"kcv length", "keys kcv --key 2B7E151628AED2A6ABF7158809CF4F3C --family aes --length 16", 0,
     "7DF76B0C1AB899B33E42F047B91B546F\n", ""},
    {"kcv wrong key", "keys kcv --key 0123456789ABCDEF --family aes", 1, "",
     "The key has 8 bytes; AES takes 16, 24 or 32.\n"},
    {"parity odd", "keys parity --key 0123456789ABCDEF", 0, "odd\n", ""},
    {"parity even bytes", "keys parity --key 0023456789ABCDEE", 1, "",
     "Bytes 1 and 8 of 8 have even parity.\n"},
    {"fix parity", "keys fix-parity --key 0023456789ABCDEE", 0, "0123456789ABCDEF\n", ""},
    {"combine two",
     "keys combine --component 0123456789ABCDEFFEDCBA9876543210 --component "
     "1F1F1F1F0E0E0E0E0101010180808080",
     0, "1E3C5A7887A5C3E1FFDDBB99F6D4B290\n", ""},
    {"combine three",
     "keys combine --component 0123456789ABCDEFFEDCBA9876543210 --component "
     "1F1F1F1F0E0E0E0E0101010180808080 --component 2A2A2A2A2A2A2A2A5B5B5B5B5B5B5B5B",
     0, "34167052AD8FE9CBA486E0C2AD8FE9CB\n", ""},
    {"combine one", "keys combine --component 0123456789ABCDEF", 1, "",
     "Component 2 is empty; a key takes 2 or 3 components.\n"},
    {"mac cmac",
     "mac --algorithm cmac --cipher aes --key 2B7E151628AED2A6ABF7158809CF4F3C "
     "--data 6BC1BEE22E409F96E93D7E117393172A",
     0, "070A16B46B4D4144F79BDD9DD04A287C\n", ""},
    {"mac hmac text",
     "mac --algorithm hmac --hash sha256 --key 4A656665 --data-format text "
     "--data 'what do ya want for nothing?' --length 4",
     0, "5BDCC146\n", ""},
    {"mac retail",
     "mac --algorithm retail --padding 2 --length 4 --key "
     "7962D9ECE03D1ACD4C76089DCE131543 --data "
     "72C29C2371CC9BDB65B779B8E8D37B29ECC154AA56A8799FAE2F498F76ED92F2",
     0, "5F1448EE\n", ""},
    {"mac cbc-mac", "mac --algorithm cbc-mac --cipher des --key 0123456789ABCDEF --data ''", 0,
     "D5D44FF720683D0D\n", ""},
    {"mac refused", "mac --algorithm cmac --cipher des --key 0123456789ABCDEF --data 00", 1, "",
     "CMAC is offered with AES and 3DES; choose one of them instead of DES.\n"},
    {"verify match",
     "mac verify --algorithm cmac --cipher aes --key "
     "2B7E151628AED2A6ABF7158809CF4F3C --data 6BC1BEE22E409F96E93D7E117393172A --mac 070A16B4",
     0, "match\n", ""},
    {"verify no match",
     "mac verify --algorithm cmac --cipher aes --key "
     "2B7E151628AED2A6ABF7158809CF4F3C --data 6BC1BEE22E409F96E93D7E117393172A --mac 070A16B5",
     1, "", "The MAC does not match: computed 070A16B4, typed 070A16B5.\n"},
};

// An empty fixture. kCases supplies keys kcv, parity, fix-parity and combine, and mac with and
// without verify. Each case gives either the printed answer or the refusal sentence on standard
// error.
class CliKeysMac : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliKeysMac, AnswerAndExitCode) {
  // ExpectCliCase checks the exit code and both streams of each case.
  ExpectCliCase(GetParam());
}

// Makes one test per kCases entry, named through CliCaseName.
INSTANTIATE_TEST_SUITE_P(Cases, CliKeysMac, ::testing::ValuesIn(kCases), CliCaseName);

TEST(CliKeys, CombineJsonShowsEveryCheckValue) {
  // The combined key is the XOR of the components in the order given. For the first byte, 01 ^ 1F
  // ^ 2A = 34.
  const CliResult r = RunCli(
      "keys combine --component 0123456789ABCDEFFEDCBA9876543210 --component "
      "1F1F1F1F0E0E0E0E0101010180808080 --component 2A2A2A2A2A2A2A2A5B5B5B5B5B5B5B5B --json");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  // component-kcv is an array in command-line order. The first entry equals the "kcv double
  // length" case, because that case uses the same key.
  EXPECT_EQ(j["fields"]["component-kcv"][0], "08D7B4");
  EXPECT_EQ(j["fields"]["component-kcv"][1], "5F0586");
  EXPECT_EQ(j["fields"]["component-kcv"][2], "6C0D43");
  EXPECT_EQ(j["fields"]["combined-key"], "34167052AD8FE9CBA486E0C2AD8FE9CB");
  // The combined key's check value comes from the XOR result, not from the components' KCVs.
  EXPECT_EQ(j["fields"]["combined-kcv"], "109BC9");
  EXPECT_EQ(j["message"], nullptr);
}

TEST(CliKeys, AFourthComponentIsAUsageError) {
  // A fourth --component is a usage error, exit 2, whereas a single component is a refusal, exit
  // 1. Only this sentence is searched for in standard error, so text around it does not matter.
  const CliResult r = RunCli(
      "keys combine --component 00000000000000000000000000000000 --component "
      "00000000000000000000000000000000 --component 00000000000000000000000000000000 "
      "--component 00000000000000000000000000000000");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("--component is given 4 times; it takes at most 3."), std::string::npos)
      << r.err;
}

TEST(CliMac, DataFromStandardInput) {
  // --data - reads the text from standard input. The input has no newline, so the MAC covers
  // exactly those 8 characters.
  const CliResult r = RunCli(
      "mac --algorithm hmac --hash sha1 --key 0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B0B "
      "--data-format text --data -",
      "Hi There");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "B617318655057264E28BC0B6FB378C8EF146BE00\n");  // RFC 2202 test case 1
}

TEST(CliMac, AnUnknownWordIsAUsageError) {
  // The word after mac must be verify or nothing. check is neither, so the run exits 2 and writes
  // nothing on standard output.
  const CliResult r = RunCli("mac check --algorithm cmac --key 00 --data 00");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace tobri
