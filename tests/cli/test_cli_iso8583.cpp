// tobri-cli for the ISO 8583 page, by the names scripts call: the contract's examples, each
// button's answer and exit code, a refusal's JSON with nothing written, the MAC's verdict both
// ways, standard input for the fields, and a batch of messages.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/cli/cli_case.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

// Joins a layout file's name to the vectors' iso8583/layouts directory through VectorFilePath, so
// a command can pass the result to --spec-file.
std::string Spec(const std::string& name) {
  return testing::VectorFilePath("iso8583/layouts/" + name);
}

// One text-format request shared by three tests: the decode case prints it as kRequestDecoded, the
// batch test decodes it twice, and encode with fields on standard input must produce exactly this
// string. Decode and encode are therefore held to the same message.
const std::string kRequest =
    "020070240400008080001647617390010101190000000000000010000012342512051TERM0001978";
// Each field line gives the number, the length in parentheses, the value and the name. No --mask
// is given for this message, and the PAN's middle digits come out as asterisks. The binary case
// below passes --mask no and shows every digit.
const std::string kRequestDecoded =
    "MTI 0200\n"
    "BITMAP 7024040000808000\n"
    "002 (16) 476173******0119  Primary Account Number (PAN)\n"
    "003 (6) 000000  Processing Code\n"
    "004 (12) 000000001000  Amount, Transaction\n"
    "011 (6) 001234  System Trace Audit Number\n"
    "014 (4) 2512  Date, Expiration\n"
    "022 (3) 051  Point-of-Service Entry Mode\n"
    "041 (8) TERM0001  Card Acceptor Terminal ID\n"
    "049 (3) 978  Currency Code, Transaction\n";
// moov-io/iso8583 issue #253: the message ends where field 64 begins, its bit set.
const std::string k0800 =
    "0800603804010881000116837299000022446695128200000209514005310100061999001200000000243139303030"
    "303239000702000430303030";
// Kept with its option name so that each MAC command can splice it in whole. The same key must
// give the MAC that the mac case prints and that the verify-mac cases append to k0800.
const std::string kMacKey = "--key 1A1B1C1D1E1F2A2B2C2D2E2F3A3B3C3D";

// Each case holds a name, the arguments, the exit code, standard output and standard error. Exit 0
// is an answer, exit 1 is the page's refusal sentence with empty standard output, and exit 2 is an
// unknown choice value such as the spec 87ebcdic. A nullptr error leaves the wording out of the
// case. A MAC mismatch is exit 1 with its sentence on standard error.
const CliCase kCases[] = {
    {"decode text", "iso8583 decode --message-format text --message " + kRequest, 0,
     kRequestDecoded, ""},
    {"decode binary bitmap, track 2 and ICC data unmasked",
     "iso8583 decode --spec 87ascii-binary --mask no --message "
     "303130305000000020000200313634373631373339303031303130313139303030303030303032353030333734"
     "3736313733393030313031303131393D32353132323031313134333830343430303030303033349F2608C8D7A3"
     "E1F2B4C5D69F2701809F360200415A0847617390010101195F340101",
     0,
     "MTI 0100\n"
     "BITMAP 5000000020000200\n"
     "002 (16) 4761739001010119  Primary Account Number (PAN)\n"
     "004 (12) 000000002500  Amount, Transaction\n"
     "035 (37) 4761739001010119=25122011143804400000  Track 2 Data\n"
     "055 (34)  ICC data\n"
     "  9F26 (8) C8D7A3E1F2B4C5D6  Application Cryptogram\n"
     "  9F27 (1) 80  Cryptogram Information Data\n"
     "  9F36 (2) 0041  Application Transaction Counter (ATC)\n"
     "  5A (8) 4761739001010119  Application Primary Account Number (PAN)\n"
     "  5F34 (1) 01  Application Primary Account Number (PAN) Sequence Number\n",
     ""},
    {"encode with a length header",
     "iso8583 encode --mti 0210 --fields '39 05' --message-format text --length-header ascii4", 0,
     "00220210000000000200000005\n", ""},
    {"mac over a message ending where field 64 begins",
     "iso8583 mac --spec-file " + Spec("bcd-0800.json") + " --algorithm cbc-mac --cipher 3des " +
         kMacKey + " --message " + k0800,
     0, "23D628CF6063AD4E\n", ""},
    {"verify a MAC that matches",
     "iso8583 verify-mac --spec-file " + Spec("bcd-0800.json") + " --algorithm cbc-mac " + kMacKey +
         " --message " + k0800 + "23D628CF6063AD4E",
     0, "match\n", ""},
    {"verify a MAC that does not match",
     "iso8583 verify-mac --spec-file " + Spec("bcd-0800.json") + " --algorithm cbc-mac " + kMacKey +
         " --message " + k0800 + "23D628CF6063AD4F",
     // As on the MAC page, a message leaves standard output to --json.
     1, "",
     "The MAC does not match: the message carries 23D628CF6063AD4F; the key gives "
     "23D628CF6063AD4E.\n"},
    {"bit of a field the spec lacks",
     "iso8583 decode --message-format text --message 0200000000000000000000", 1, "", nullptr},
    {"file with no spec file", "iso8583 decode --spec file --message 3032", 1, "",
     "The spec is a spec file, but none is named; type its path or choose a built-in spec.\n"},
    {"CMAC with DES",
     "iso8583 mac --algorithm cmac --cipher des --key 0123456789ABCDEF --message-format text "
     "--message 0210000000000200000005",
     1, "", "CMAC is offered with AES and 3DES; choose one of them instead of DES.\n"},
    {"unknown spec", "iso8583 decode --spec 87ebcdic --message 00", 2, "", nullptr},
    {"MTI too long", "iso8583 encode --mti 02000 --fields '39 05'", 1, "",
     "The MTI must be 4 digits.\n"},
};

// An empty fixture: TestWithParam only carries the CliCase that each instance of AnswerAndExitCode
// receives.
class CliIso8583 : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliIso8583, AnswerAndExitCode) {
  // The whole check lives in ExpectCliCase, which the other CLI test files share, so each case
  // here is only data.
  ExpectCliCase(GetParam());
}

// Makes one test per kCases entry, named through CliCaseName from the case's name.
INSTANTIATE_TEST_SUITE_P(Cases, CliIso8583, ::testing::ValuesIn(kCases), CliCaseName);

// The contract's example: every field and choice by its name.
TEST(CliIso8583Json, DecodeShowsEveryFieldAndChoice) {
  // With --json, the answer lists every field and every choice. Fields that were not given come
  // back empty, and choices that were not given show their defaults, such as spec 87ascii,
  // algorithm retail and padding 1. The message is null when nothing was refused.
  const CliResult r = RunCli(
      "iso8583 decode --message-format text --message 02004000000000000000101234567890 --mask no "
      "--json");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Parsed JSON is compared rather than text, so key order and spacing do not matter. Here the
  // decoded text has no final newline, unlike the decode that prints it as plain output.
  EXPECT_EQ(
      nlohmann::json::parse(r.out),
      nlohmann::json::parse(
          R"j({"fields":{"spec-file":"","message":"02004000000000000000101234567890","header":"",)j"
          R"j("mti":"0200","fields":"","bitmap":"4000000000000000","decoded":"MTI 0200\nBITMAP )j"
          R"j(4000000000000000\n002 (10) 1234567890  Primary Account Number (PAN)","key":"","mac":"",)j"
          R"j("mac-data":"","message-with-mac":"","verdict":""},"choices":{"spec":"87ascii",)j"
          R"j("message-format":"text","length-header":"none","mask":"no","algorithm":"retail",)j"
          R"j("cipher":"3des","padding":"1"},"message":null})j"));
}

// A mismatch keeps the MAC and its data showing; the layout file sets the layout choice to file.
TEST(CliIso8583Json, MismatchKeepsTheMacAndItsData) {
  // The carried MAC is appended to k0800 and differs from the right one only in its last digit.
  const CliResult r =
      RunCli("iso8583 verify-mac --spec-file " + Spec("bcd-0800.json") + " --algorithm cbc-mac " +
             kMacKey + " --message " + k0800 + "23D628CF6063AD4F --json");
  // Exit 1 on a mismatch, yet with --json the answer still goes to standard output, whereas the
  // plain mismatch case leaves standard output empty.
  EXPECT_EQ(r.exit_code, 1);
  const nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j.at("fields").at("verdict"), "no match");
  EXPECT_EQ(j.at("fields").at("mac"), "23D628CF6063AD4E");
  // mac-data is the message without the MAC it carries, so the MAC was computed over k0800
  // exactly.
  EXPECT_EQ(j.at("fields").at("mac-data"), k0800);
  // Naming --spec-file alone sets the spec choice to file, although no --spec was given.
  EXPECT_EQ(j.at("choices").at("spec"), "file");
  EXPECT_EQ(j.at("message").at("text"),
            "The MAC does not match: the message carries 23D628CF6063AD4F; the key gives "
            "23D628CF6063AD4E.");
}

TEST(CliIso8583Json, RefusalWritesNothing) {
  // The message from the JSON test above, cut short, so decode cannot finish and refuses.
  const CliResult r =
      RunCli("iso8583 decode --message-format text --message 0200400000000000000010123 --json");
  EXPECT_EQ(r.exit_code, 1);
  const nlohmann::json j = nlohmann::json::parse(r.out);
  // No field that decode writes keeps a partial value on a refusal, including mti and bitmap, so a
  // script never reads half a decode.
  for (const char* written : {"decoded", "mti", "bitmap", "header"})
    EXPECT_EQ(j.at("fields").at(written), "") << written;
  // Refusals carry type error here, while the added page's empty-text refusal is reported as
  // information.
  EXPECT_EQ(j.at("message").at("type"), "error");
}

// Fields of several lines, from standard input.
TEST(CliIso8583, FieldsFromStandardInput) {
  // The second argument is the process's standard input, read because --fields is given as -.
  // Values shorter than their fields, such as "4 1000", are zero-padded by encode, so the result
  // matches kRequest.
  const CliResult r = RunCli(
      "iso8583 encode --mti 0200 --message-format text --fields -",
      "2 4761739001010119\n3 000000\n4 1000\n11 1234\n14 2512\n22 051\n41 TERM0001\n49 978\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Encode prints the message followed by a single newline.
  EXPECT_EQ(r.out, kRequest + "\n");
}

TEST(CliIso8583Batch, OneAnswerALine) {
  // A batch request is one JSON object on one line, giving page, button, fields and choices. The
  // same line is sent twice.
  const std::string line = R"({"page": "iso8583", "button": "decode", "fields": {"message": ")" +
                           kRequest +
                           R"("}, "choices": {"message-format": "text"}})"
                           "\n";
  const CliResult r = RunCli("batch", line + line);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Answers come one per line, in the order of the requests. The second substring keeps the final
  // newline, which json::parse skips as whitespace.
  const size_t newline = r.out.find('\n');
  ASSERT_NE(newline, std::string::npos) << r.out;
  for (const std::string& answer : {r.out.substr(0, newline), r.out.substr(newline + 1)}) {
    const nlohmann::json j = nlohmann::json::parse(answer);
    // The JSON decoded text lacks the final newline that the plain output has, so one is appended
    // before comparing.
    EXPECT_EQ(j.at("fields").at("decoded").get<std::string>() + "\n", kRequestDecoded);
    EXPECT_EQ(j.at("fields").at("bitmap"), "7024040000808000");
  }
}

}  // namespace
}  // namespace tobri
