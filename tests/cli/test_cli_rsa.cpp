// tobri-cli rsa: the result in both widths, a width's own message in UTF-8, JSON of every field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/cli/cli_runner.h"

namespace tobri {
namespace {

// 4 ^ 13 mod 497 = 445.
TEST(CliRsa, PrintsTheResultInEachWidth) {
  // The hex words read as numbers: "0d" is 13 and "01 f1", blank and all, is 497. The result 445
  // is 0x1BD, printed as whole bytes, 01BD.
  CliResult r = RunCli("rsa --m 4 --e 0d --n '01 f1'");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "01BD\n");
  EXPECT_EQ(r.err, "");

  // 0x100 squared is 0x10000, below the modulus 0x20000. Width 16 pads it to whole 16-bit words (8
  // digits); width 8 pads it to whole bytes (6 digits).
  r = RunCli("rsa --m 100 --e 2 --n 20000 --width 16");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "00010000\n");
  r = RunCli("rsa --m 100 --e 2 --n 20000 --width 8");
  EXPECT_EQ(r.out, "010000\n");
}

TEST(CliRsa, ZeroResultPrintsAnEmptyLine) {
  // Zero cubed mod 5 is 0, which prints as no digits at all, so the line is empty.
  CliResult r = RunCli("rsa --m 00 --e 3 --n 05");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "\n");
}

TEST(CliRsa, SixteenBitModulusMessageIsUtf8OnStandardError) {
  // A modulus of 257 hex digits, a one followed by 256 zeros, is too long for width 16. The page's
  // message goes to standard error with exit 1.
  const std::string n257 = "1" + std::string(256, '0');
  CliResult r = RunCli("rsa --m 04 --e 3 --n " + n257 + " --width 16");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "Maximo M\xC3\xB3"
            "dulo (128 bytes)\n");
}

// Memo1 and Memo2 take at most 300 characters as typed, Edit3 20: a value at the limit reaches
// the page whole; one character more is refused, never cut.
TEST(CliRsa, ValuesUpToTheFieldLengthsReachThePageWhole) {
  // Each value is exactly at its limit, so it arrives untouched. The page then refuses it with its
  // own message (exit 1), not a usage error.
  CliResult r =
      RunCli("rsa --m " + std::string(300, '0') + " --e 00000000000000000001 --n 01F1 --json");
  EXPECT_EQ(r.exit_code, 1);
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["fields"]["m"], std::string(300, '0'));
  EXPECT_EQ(j["fields"]["e"], "00000000000000000001");
  EXPECT_EQ(j["message"]["text"], "Data Maximo (128 bytes)");

  r = RunCli("rsa --m " + std::string(300, '0') + "7 --e 000000000000000000001 --n 01F1 --json");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  // Only the first line is compared, because a second line with the help hint follows.
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "tobri-cli: --m takes at most 300 characters; 301 were given");
}

TEST(CliRsa, JsonListsEveryFieldAndTheMessage) {
  // At width 16 the message is padded to "0004", while e and n are listed as given. A run without
  // a message gives JSON null.
  CliResult r = RunCli("rsa --m 04 --e 0D --n 01F1 --width 16 --json");
  EXPECT_EQ(r.exit_code, 0);
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["fields"]["m"], "0004");
  EXPECT_EQ(j["fields"]["e"], "0D");
  EXPECT_EQ(j["fields"]["n"], "01F1");
  EXPECT_EQ(j["fields"]["result"], "01BD");
  EXPECT_NE(j["fields"]["time"], "");
  EXPECT_TRUE(j["message"].is_null());

  // A message equal to the modulus leaves result and time empty.
  r = RunCli("rsa --m 01f1 --e 3 --n 01F1 --json");
  EXPECT_EQ(r.exit_code, 1);
  j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["fields"]["result"], "");
  EXPECT_EQ(j["fields"]["time"], "");
  EXPECT_EQ(j["message"]["text"],
            "The message can not be equal to or greater than the module, Traducci\xC3\xB3n Google "
            "hihi Yelmar");
  EXPECT_EQ(j["message"]["type"], "error");

  // Without --e, a message of type information still makes the exit code 1.
  r = RunCli("rsa --m 04 --n 01F1 --json");
  EXPECT_EQ(r.exit_code, 1);
  j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["message"]["text"], "Error... ");
  EXPECT_EQ(j["message"]["type"], "information");
}

}  // namespace
}  // namespace tobri
