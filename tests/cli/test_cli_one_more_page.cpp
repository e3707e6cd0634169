// A page registered by one line, with no change to the command line's code, is a command with
// its help, runs, and answers in batch mode.
#include <gtest/gtest.h>

#include "tests/cli/cli_runner.h"

namespace tobri {
namespace {

CliResult RunWithMorePages(const std::string& arguments, const std::string& input = "") {
  // Appended piece by piece: GCC 12 misreads a chain of + on a temporary as an overflow.
  std::string command = TOBRI_CLI_ONE_MORE_PAGE;
  command += ' ';
  command += arguments;
  return RunShell(command, input);
}

TEST(OneMorePage, IsListedWithItsOptions) {
  const CliResult all = RunWithMorePages("--help");
  EXPECT_EQ(all.exit_code, 0);
  EXPECT_NE(all.out.find("upper"), std::string::npos) << all.out;
  const CliResult page = RunWithMorePages("upper --help");
  EXPECT_EQ(page.exit_code, 0);
  EXPECT_NE(page.out.find("--text"), std::string::npos) << page.out;
}

TEST(OneMorePage, RunsFromTheCommandLine) {
  const CliResult r = RunWithMorePages("upper --text 'abc def'");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "ABC DEF\n");
  const CliResult refused = RunWithMorePages("upper --json");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.out,
            "{\"fields\":{\"text\":\"\",\"result\":\"\"},\"choices\":{},"
            "\"message\":{\"text\":\"The text is empty.\",\"type\":\"information\"}}\n");
}

TEST(OneMorePage, AnswersInBatchModeBesideTheShippedPages) {
  const CliResult r = RunWithMorePages(
      "batch",
      "{\"page\": \"upper\", \"fields\": {\"text\": \"x\"}}\n"
      "{\"page\": \"des\", \"button\": \"encrypt\", \"fields\": {\"data\": \"0123456789ABCDEF\", "
      "\"key\": \"133457799BBCDFF1\"}}\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "{\"fields\":{\"text\":\"x\",\"result\":\"X\"},\"choices\":{},\"message\":null,"
            "\"exit\":0}\n"
            "{\"fields\":{\"data\":\"0123456789ABCDEF\",\"key\":\"133457799BBCDFF1\","
            "\"result\":\"85E813540F0AB405\"},\"choices\":{},\"message\":null,\"exit\":0}\n");
}

}  // namespace
}  // namespace tobri
