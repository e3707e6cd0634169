// tobri-cli's own contract, shown on the DES page: an option types into its field, `-` reads
// standard input, the result goes to standard output with exit 0, a page message to standard
// error with exit 1, a usage error to standard error with exit 2; --json prints every field and
// the message.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/cli/cli_runner.h"

namespace tobri {
namespace {

constexpr const char* kUsage = "(usage)";  // any non-empty text: the error and the help

struct ContractCase {
  const char* arguments;
  const char* input;  // standard input
  int exit_code;
  const char* out;
  const char* err;  // kUsage: not empty
};

void PrintTo(const ContractCase& c, std::ostream* os) {
  *os << "tobri-cli " << c.arguments;
}

// FIPS 81 / common DES example: key 133457799BBCDFF1, 0123456789ABCDEF -> 85E813540F0AB405.
const ContractCase kContract[] = {
    // An option types its text into the field as a user would: blanks are cleaned by the page.
    {"des encrypt --data '01 23 45 67 89 ab cd ef' --key 133457799BBCDFF1", "", 0,
     "85E813540F0AB405\n", ""},
    // `-` reads the field from standard input, line breaks and all.
    {"des decrypt --data - --key 133457799BBCDFF1", "85e81354\n0f0ab405\n", 0, "0123456789ABCDEF\n",
     ""},
    // The page's message: standard error, exit 1, nothing on standard output.
    {"des encrypt --data 0x0123456789ABCDEF --key 133457799BBCDFF1", "", 1, "",
     "DATA 8 Bytes!!!\n"},
    // JSON: every field of the page after the press, and the message with its type.
    {"des decrypt --data 0123456789abcdef --key 1334 --json", "", 1,
     R"({"fields":{"data":"0123456789ABCDEF","key":"1334","result":""},"choices":{},)"
     R"("message":{"text":"KEY 8 Bytes!!!","type":"plain"}})"
     "\n",
     ""},
    {"des encrypt --data 0123456789ABCDEF --key 133457799BBCDFF1 --json", "", 0,
     R"({"fields":{"data":"0123456789ABCDEF","key":"133457799BBCDFF1",)"
     R"("result":"85E813540F0AB405"},"choices":{},"message":null})"
     "\n",
     ""},
    // Usage errors: standard error, exit 2.
    {"", "", 2, "", kUsage},
    {"nosuchpage", "", 2, "", kUsage},
    {"des", "", 2, "", kUsage},
    {"des sideways --data 00 --key 00", "", 2, "", kUsage},
    {"des encrypt --colour red", "", 2, "", kUsage},
    {"des encrypt --data", "", 2, "", kUsage},
};

class CliContract : public ::testing::TestWithParam<ContractCase> {};

TEST_P(CliContract, ExitCodeAndOutputs) {
  const ContractCase& c = GetParam();
  CliResult r = RunCli(c.arguments, c.input);
  EXPECT_EQ(r.exit_code, c.exit_code);
  EXPECT_EQ(r.out, c.out);
  if (c.err == kUsage) {
    EXPECT_NE(r.err, "");
  } else {
    EXPECT_EQ(r.err, c.err);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliContract, ::testing::ValuesIn(kContract));

}  // namespace
}  // namespace tobri
