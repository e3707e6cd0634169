// tobri-cli on the Workbench's Modes and Convert pages: results with the page's initial choices
// and with every option, the formats, standard input, the refusals and the usage errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/cli/cli_runner.h"

namespace tobri {
namespace {

// One command line and what it must produce. exit_code and out are compared exactly, and out
// includes the line break the tool prints after a result. err only has to appear somewhere in
// standard error.
struct CliCase {
  const char* arguments;
  int exit_code;
  const char* out;
  const char* err;  // a part of standard error; "" when it must be empty
};

// gtest calls this overload to show a failing parameter, so a report names the command line rather
// than the struct's raw bytes.
void PrintTo(const CliCase& c, std::ostream* os) {
  *os << c.arguments;
}

// This is the same 16-byte key as the table's first rows. The tests below build their command
// lines from it by string concatenation.
constexpr char kSp800Key[] = "2B7E151628AED2A6ABF7158809CF4F3C";

// SP 800-38A F.1.1, F.2.2 and F.5.1 (first blocks); the CBC, 3DES and CTR cases with text and
// Base64 were computed with the openssl command (enc -aes-128-cbc, -des-ede3-cbc, -aes-256-ctr).
const CliCase kCliCases[] = {
    {"modes encrypt --cipher aes --key 2B7E151628AED2A6ABF7158809CF4F3C"
     " --data 6BC1BEE22E409F96E93D7E117393172A",
     0, "3AD77BB40D7A3660A89ECAF32466EF97\n", ""},
    {"modes decrypt --cipher aes --mode cbc --key 2B7E151628AED2A6ABF7158809CF4F3C"
     " --iv 000102030405060708090A0B0C0D0E0F --data 7649abac8119b246cee98e9b12e9197d",
     0, "6BC1BEE22E409F96E93D7E117393172A\n", ""},
    {"modes encrypt --cipher aes --mode ctr --key 2B7E151628AED2A6ABF7158809CF4F3C"
     " --iv F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF --data 6BC1BEE22E409F96E93D7E11",
     0, "874D6191B620E3261BEF6864\n", ""},
    {"modes encrypt --cipher aes --mode cbc --padding pkcs7 --key 000102030405060708090A0B0C0D0E0F"
     " --iv 0F0E0D0C0B0A09080706050403020100 --data 'Tobri modes' --data-format text"
     " --result-format base64",
     0, "609wrmgfwh1sUNaYiEYvDA==\n", ""},
    {"modes decrypt --cipher aes --mode cbc --padding pkcs7 --key 000102030405060708090A0B0C0D0E0F"
     " --iv 0F0E0D0C0B0A09080706050403020100 --data 609wrmgfwh1sUNaYiEYvDA== --data-format base64"
     " --result-format text",
     0, "Tobri modes\n", ""},
    {"modes encrypt --cipher 3des --mode cbc --padding pkcs7"
     " --key 0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123 --data 'Tobri modes'"
     " --data-format text",
     0, "AEF0CAEDFF14669E0DA0CB5217CE9142\n", ""},
    {"modes encrypt --cipher aes --mode ctr --iv FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
     " --key 000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F --data 0011223344",
     0, "E988C62E08\n", ""},
    {"modes encrypt --cipher aes --mode ctr --padding none --key 2B7E151628AED2A6ABF7158809CF4F3C"
     " --data ''",
     0, "\n", ""},
    {"modes encrypt --cipher aes --mode ctr --padding pkcs7 --key 2B7E151628AED2A6ABF7158809CF4F3C"
     " --data 00",
     2, "", "CTR takes data of any length and no padding; padding PKCS#7 is for ECB and CBC."},
    {"modes decrypt --mode cfb8 --padding iso7816 --key 2B7E151628AED2A6ABF7158809CF4F3C --data 00",
     2, "", "CFB-8 takes data of any length and no padding"},
    {"modes encrypt --cipher aes --mode sideways --key 00 --data 00", 2, "", "sideways"},
    {"modes encrypt --cipher aes --key 00112233445566778899AABBCCDDEEFF00112233 --data 00", 1, "",
     "The key has 20 bytes; AES takes 16, 24 or 32."},
    {"modes encrypt --cipher des --key 0123456789ABCDEF --data 00112233445566778899", 1, "",
     "ECB without padding needs whole 8-byte blocks; the data has 10 bytes."},
    {"convert --from hex --to decimal --data 0100", 0, "256\n", ""},
    {"convert --from decimal --to hex --data 65536", 0, "010000\n", ""},
    {"convert --from text --to base64 --data foobar", 0, "Zm9vYmFy\n", ""},
    {"convert --from base64 --to text --data aMOp", 0, "h\xC3\xA9\n", ""},
    {"convert --from hex --to text --data FF", 1, "", "The result is not valid UTF-8 text"},
    {"convert --from decimal --to hex --data 12a", 1, "",
     "Data: 'a' at position 3 is not a decimal digit."},
    {"convert --from octal --to hex --data 7", 2, "", "octal"},
};

// An empty fixture whose only job is to let the table rows run as instances of one parameterized
// test.
class CliWorkbench : public ::testing::TestWithParam<CliCase> {};

// In the table, exit 0 is a result, 1 is data the page refuses (key length, partial blocks,
// invalid UTF-8, a non-digit) and 2 is a usage error (unknown mode or format, padding with a
// stream mode). Refusals leave out empty; a successful empty result is a lone "\n".
TEST_P(CliWorkbench, ResultExitCodeAndMessage) {
  const CliCase& c = GetParam();
  const CliResult r = RunCli(c.arguments);
  // Standard error is streamed into a wrong-exit-code failure because it usually holds the
  // sentence that explains the code.
  EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
  EXPECT_EQ(r.out, c.out);
  // An empty expected fragment demands an empty standard error. find("") succeeds on every string,
  // so the substring check alone would accept any output.
  if (*c.err == '\0')
    EXPECT_EQ(r.err, "");
  else
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
}

// There is no name generator, so gtest numbers the instances from 0 in table order, and PrintTo
// adds each command line to the report.
INSTANTIATE_TEST_SUITE_P(Cases, CliWorkbench, ::testing::ValuesIn(kCliCases));

// With "--data -" the data comes from standard input, which the second RunCli argument feeds.
TEST(CliWorkbenchInput, DataFromStandardInput) {
  const CliResult r =
      RunCli(std::string("modes encrypt --mode ofb --data - --data-format text --key ") + kSp800Key,
             "line one\nline two\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The hex result is decrypted with the same key and mode after its trailing "\n" is cut. The
  // input is 18 bytes. Dropping the final break leaves 17, and OFB keeps the length, giving 34 hex
  // digits. Decrypting yields 17 bytes of text, and the tool's own closing line break brings back
  // the 18th byte the expectation ends with.
  const CliResult back =
      RunCli(std::string("modes decrypt --mode ofb --result-format text --key ") + kSp800Key +
             " --data " + r.out.substr(0, r.out.size() - 1));
  // Standard input loses its one final line break, as in a shell's command substitution.
  EXPECT_EQ(back.out, "line one\nline two\n");
}

// With --json, every field of the page sits under "fields", and "message" is null when nothing was
// refused. The result is expected in uppercase hex; the table's CBC decrypt row shows that
// lowercase input is also accepted.
TEST(CliWorkbenchInput, JsonShowsEveryFieldOfTheModesPage) {
  const CliResult r = RunCli(std::string("modes encrypt --json --mode cbc --key ") + kSp800Key +
                             " --iv 000102030405060708090A0B0C0D0E0F"
                             " --data 6BC1BEE22E409F96E93D7E117393172A");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json out = nlohmann::json::parse(r.out);
  EXPECT_EQ(out["fields"]["result"], "7649ABAC8119B246CEE98E9B12E9197D");
  EXPECT_EQ(out["fields"]["key"], kSp800Key);
  EXPECT_EQ(out["fields"]["iv"], "000102030405060708090A0B0C0D0E0F");
  EXPECT_EQ(out["fields"]["data"], "6BC1BEE22E409F96E93D7E117393172A");
  EXPECT_TRUE(out["message"].is_null());
}

// Bad padding is reported and the decrypted blocks are still shown, padding and all.
TEST(CliWorkbenchInput, BadPaddingShowsTheBlocksInJson) {
  // This run has no --mode and no --padding, as in the table's first row. A 16-byte input
  // therefore comes back as exactly one block of 32 hex digits.
  const CliResult sealed = RunCli(std::string("modes encrypt --key ") + kSp800Key +
                                  " --data 00000000000000000000000000000011");
  ASSERT_EQ(sealed.exit_code, 0);
  // The substr drops the result's trailing "\n" so that only the hex digits are passed as --data.
  const CliResult r = RunCli(std::string("modes decrypt --json --padding pkcs7 --key ") +
                             kSp800Key + " --data " + sealed.out.substr(0, sealed.out.size() - 1));
  // The exit code is 1, yet standard output still holds the JSON document, which is parsed below.
  EXPECT_EQ(r.exit_code, 1);
  const nlohmann::json out = nlohmann::json::parse(r.out);
  // The last byte 11 in hex is 17, more than the 16 bytes of an AES block, so no PKCS#7 padding
  // length fits. The result still shows the whole decrypted block, padding byte included.
  EXPECT_EQ(out["fields"]["result"], "00000000000000000000000000000011");
  EXPECT_EQ(out["message"]["text"], "The padding is not valid PKCS#7: the last byte is 11.");
}

}  // namespace
}  // namespace tobri
