// tobri-cli calc: one operation per word, the result field printed, messages and the silent cases.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/cli/cli_runner.h"

namespace tobri {
namespace {

// 2 to the power 0xA is 1024, and 1024 modulo 0x3E8 (1000) is 24, which prints as 18 in hex.
TEST(CliCalc, PowerModuloPrintsFieldD) {
  CliResult r = RunCli("calc powmod --a 2 --b A --c 3E8");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "18\n");
  EXPECT_EQ(r.err, "");
}

TEST(CliCalc, COperationsPrintFieldC) {
  CliResult r = RunCli("calc sub --a 5 --b 100");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "F05\n");
  // The inputs are hex: gcd of 0x0C (12) and 0x12 (18) is 6.
  r = RunCli("calc gcd --a 0C --b 12");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "6\n");
}

TEST(CliCalc, PageMessageGoesToStandardErrorWithExitOne) {
  // 2 and 4 share the factor 2, so 2 has no inverse modulo 4.
  CliResult r = RunCli("calc inverse --a 2 --b 4");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "There is no inverse of A modulo B\n");
  // mulmod needs a C, and none is given here.
  r = RunCli("calc mulmod --a 2 --b 3");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "Error Data C\n");
}

TEST(CliCalc, EmptiedResultPrintsAnEmptyLine) {
  // Dividing by a zero B empties the result field, and the empty field still prints as a line.
  CliResult r = RunCli("calc div --a 7 --b 000");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "\n");
}

TEST(CliCalc, InverseOfZeroPrintsNothing) {
  // Unlike the emptied result above, this case prints nothing at all and still exits 0.
  CliResult r = RunCli("calc inverse --a 0 --b 5");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST(CliCalc, JsonListsTheFourFields) {
  // (1 - 2) modulo 7 is 6, and the JSON shows C as "7", without the blank it was typed with.
  CliResult r = RunCli("calc submod --a 1 --b 2 --c ' 7' --json");
  EXPECT_EQ(r.exit_code, 0);
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["fields"]["a"], "1");
  EXPECT_EQ(j["fields"]["b"], "2");
  EXPECT_EQ(j["fields"]["c"], "7");
  EXPECT_EQ(j["fields"]["result"], "6");
  EXPECT_TRUE(j["message"].is_null());

  // "xyz" is not hex, so field A comes back empty and the page's message makes the exit 1.
  r = RunCli("calc add --a xyz --b 1 --json");
  EXPECT_EQ(r.exit_code, 1);
  j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["fields"]["a"], "");
  EXPECT_EQ(j["message"]["text"], "Error Data A/B");
  EXPECT_EQ(j["message"]["type"], "plain");
}

}  // namespace
}  // namespace tobri
