// tobri-cli for the SHA1, Tobri Mama, ByteFlope and Bytes pages.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/cli/cli_runner.h"

namespace tobri {
namespace {

// FIPS 180-2 Appendix A.1: SHA-1("abc").
constexpr const char* kAbcDigest = "A9993E364706816ABA3E25717850C26C9CD0D89D";

TEST(CliSha1, DataFromStandardInputAcrossLines) {
  // The blank and the line breaks between the hex digits are ignored, so the bytes hashed are 61
  // 62 63, which is "abc".
  CliResult r = RunCli("sha1 --data -", "61 62\n63\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(kAbcDigest) + "\n");
  EXPECT_EQ(r.err, "");
}

TEST(CliSha1, EmptyDataPrintsNothing) {
  // With no data the page has nothing to do, so it exits with 0 and prints nothing.
  CliResult r = RunCli("sha1 --data ''");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST(CliSha1, JsonShowsTheCleanedDataAndTheMessageType) {
  CliResult r = RunCli("sha1 --data '61-62-63' --json");
  EXPECT_EQ(r.exit_code, 0);
  nlohmann::json j = nlohmann::json::parse(r.out);
  // The data field shows the digits with the '-' separators removed.
  EXPECT_EQ(j["fields"]["data"], "616263");
  EXPECT_EQ(j["fields"]["result"], kAbcDigest);

  r = RunCli("sha1 --data abc --json");
  EXPECT_EQ(r.exit_code, 1);
  j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["fields"]["data"], "abc");
  EXPECT_EQ(j["message"]["text"], "Error Data... ");
  EXPECT_EQ(j["message"]["type"], "information");
}

TEST(CliBitwise, XorPrintsC) {
  CliResult r = RunCli("bitwise xor --a ff --b 0f");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "F0\n");
}

TEST(CliBitwise, NotIgnoresB) {
  // "abc" is padded to 0abc, and its complement is F543. B is neither checked nor changed, so "zz"
  // passes.
  CliResult r = RunCli("bitwise not --a abc --b zz --json");
  EXPECT_EQ(r.exit_code, 0);
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["fields"]["a"], "0abc");
  EXPECT_EQ(j["fields"]["b"], "zz");
  EXPECT_EQ(j["fields"]["result"], "F543");
}

TEST(CliBitwise, LengthMismatchIsAMessage) {
  // 12 is one byte, while 123 padded to 0123 is two. The mismatch is a page message, so exit 1 and
  // standard error.
  CliResult r = RunCli("bitwise and --a 12 --b 123");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "A No = B (Error)\n");

  // 201 hex digits exceed the 100 bytes that A allows.
  r = RunCli("bitwise or --a " + std::string(201, '1') + " --b 12 --json");
  EXPECT_EQ(r.exit_code, 1);
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["message"]["text"], " Maximo Valor A (100 bytes)");
  EXPECT_EQ(j["message"]["type"], "error");
}

TEST(CliFlip, ReversesTheRawText) {
  // "ABC" is padded to 0A BC, and the bytes are reversed to BC 0A.
  CliResult r = RunCli("flip --data ABC");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "BC0A\n");
  // Standard input's line break becomes the memo's CR LF, a pair of its own.
  r = RunCli("flip --data - --json", "AB\nCD");
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["fields"]["data"], "AB\r\nCD");
  EXPECT_EQ(j["fields"]["result"], "CD\r\nAB");
}

TEST(CliBytes, PrintsTheCount) {
  // "AB CD" has five characters and counts 3; "AB" CR LF "CD" has six and also counts 3.
  CliResult r = RunCli("bytes --data 'AB CD'");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "3\n");
  r = RunCli("bytes --data ''");
  EXPECT_EQ(r.out, "0\n");
  r = RunCli("bytes --data - --json", "AB\nCD");
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["fields"]["count"], "3");
}

}  // namespace
}  // namespace tobri
