// tobri-cli batch --check: each answer held against the request's "expect", "expect-message" and
// "expect-exit"; "check" and "differences" in the answer, a count on standard error, exit 1 when
// a check failed. Published vectors written as expect files pass whole.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cli/batch_check.h"
#include "tests/cli/batch_process.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

// The FIPS 81 DES example (key 133457799BBCDFF1, 0123456789ABCDEF -> 85E813540F0AB405).
std::string Des(const std::string& expect) {
  // `expect` is pasted into the request right after its "fields" object, so it must start with a
  // comma; Des("") is a plain request with no expectation.
  return R"({"page": "des", "button": "encrypt", "fields": {"data": "0123456789ABCDEF", )"
         R"("key": "133457799BBCDFF1"})" +
         expect + "}";
}

// `differences` is the compact JSON text of the answer's "differences" member, and it is compared
// only when `check` is "fail".
struct CheckCase {
  const char* name;
  std::string request;
  const char* check;  // "pass", "fail" or "" for none
  const char* differences;
};

// This prints only the case name, so a failure does not dump the whole request.
void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.name;
}

// Hex is compared loosely, ignoring case and blanks, for input fields as well as results. Text
// fields such as the hash page's text data are compared exactly. An expected field the page lacks
// shows as null under "got".
const CheckCase kChecks[] = {
    {"ExactText", Des(R"(, "expect": {"result": "85E813540F0AB405"})"), "pass", ""},
    {"HexWithoutRegardToCaseAndBlanks", Des(R"(, "expect": {"result": "85e81354 0f0a b405"})"),
     "pass", ""},
    {"InputsToo", Des(R"(, "expect": {"key": "1334 5779 9BBC DFF1"})"), "pass", ""},
    {"NoMessageAndExitZero", Des(R"(, "expect-message": null, "expect-exit": 0)"), "pass", ""},
    {"AWrongResult", Des(R"(, "expect": {"result": "85E813540F0AB404"})"), "fail",
     R"([{"field":"result","expected":"85E813540F0AB404","got":"85E813540F0AB405"}])"},
    {"AFieldThePageHasNot", Des(R"(, "expect": {"colour": "red"})"), "fail",
     R"([{"field":"colour","expected":"red","got":null}])"},
    {"AMessageWhereNoneCame", Des(R"(, "expect-message": "KEY 8 Bytes!!!", "expect-exit": 1)"),
     "fail",
     R"([{"field":"message","expected":"KEY 8 Bytes!!!","got":null},)"
     R"({"field":"exit","expected":1,"got":0}])"},
    {"TheRefusalExpected",
     R"({"page": "des", "button": "decrypt", "fields": {"data": "0123456789ABCDEF", "key": "13"},)"
     R"( "expect": {"result": ""}, "expect-message": "KEY 8 Bytes!!!", "expect-exit": 1})",
     "pass", ""},
    {"TextIsExact",
     R"({"page": "hash", "fields": {"data": "xyz"}, "choices": {"algorithm": "sha256",)"
     R"( "data-format": "text"}, "expect": {"data": "XYZ"}})",
     "fail", R"([{"field":"data","expected":"XYZ","got":"xyz"}])"},
    {"ArraysOfFields",
     R"({"page": "keys", "button": "combine", "fields": {"component": )"
     R"(["0123456789ABCDEFFEDCBA9876543210", "1F1F1F1F0E0E0E0E0101010180808080"]},)"
     R"( "expect": {"component-kcv": ["08d7b4", "5F0586", ""]}})",
     "pass", ""},
    {"Unchecked", Des(""), "", ""},
};

class CliBatchCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CliBatchCheck, AnswersWithTheCheckAndItsDifferences) {
  const CheckCase& c = GetParam();
  // One request per run, so the standard error summary counts exactly that one line.
  CliResult r = RunCli("batch --check", c.request + "\n");
  const nlohmann::ordered_json answer = nlohmann::ordered_json::parse(r.out);
  const std::string check = c.check;
  // value() gives "" when the answer has no "check" member, which is how an unchecked request
  // looks.
  EXPECT_EQ(answer.value("check", ""), check);
  if (check == "fail")
    EXPECT_EQ(answer["differences"].dump(), c.differences);
  else
    EXPECT_FALSE(answer.contains("differences"));
  const bool passed = check == "pass", failed = check == "fail";
  // to_string of a bool gives "1" or "0"; a passing case expects "1 passed, 0 failed, 0
  // unchecked\n".
  EXPECT_EQ(r.err, std::to_string(passed) + " passed, " + std::to_string(failed) + " failed, " +
                       std::to_string(!passed && !failed) + " unchecked\n");
  // With --check the exit code follows the checks: TheRefusalExpected gets an answer with a page
  // message yet still expects exit 0.
  EXPECT_EQ(r.exit_code, failed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliBatchCheck, ::testing::ValuesIn(kChecks),
                         [](const auto& c) { return std::string(c.param.name); });

// Four lines are sent: one passes, one fails, one is unchecked and one names no page. The bad line
// is left out of the summary, and its exit 2 outranks the failed check's 1.
TEST(CliBatchCheck, CountsEveryKindAndABadLineStillExitsTwo) {
  const std::string input = Des(R"(, "expect": {"result": "85E813540F0AB405"})") + "\n" +
                            Des(R"(, "expect": {"result": "00"})") + "\n" + Des("") + "\n" +
                            R"({"page": "nope", "expect": {}})" + "\n";
  CliResult r = RunCli("batch --check", input);
  EXPECT_EQ(r.err, "1 passed, 1 failed, 1 unchecked\n");
  EXPECT_EQ(r.exit_code, 2);
}

// An expectation of the wrong JSON type makes the whole line an error answer with exit 2, as any
// other bad request line does.
TEST(CliBatchCheck, ExpectationsOfTheWrongTypeAreBadLines) {
  const struct {
    std::string request, error;
  } cases[] = {
      {Des(R"(, "expect": ["result"])"), R"(\"expect\" must be an object)"},
      {Des(R"(, "expect": {"result": 5})"),
       "the expected value of field result must be a string or an array of strings"},
      {Des(R"(, "expect-message": 1)"), R"(\"expect-message\" must be a string or null)"},
      {Des(R"(, "expect-exit": "0")"), R"(\"expect-exit\" must be a whole number)"},
  };
  for (const auto& c : cases) {
    CliResult r = RunCli("batch --check", c.request + "\n");
    EXPECT_EQ(r.out, R"({"error":"line 1: )" + c.error +
                         R"(","exit":2})"
                         "\n")
        << c.request;
    EXPECT_EQ(r.exit_code, 2);
  }
}

// Without --check, a request's expectations are read but not held: the answer is as ever.
TEST(CliBatchCheck, WithoutCheckTheAnswerIsAsEver) {
  // The expectation here would fail, yet without --check the answer is the plain answer, and no
  // summary is written on standard error.
  CliResult r = RunCli("batch", Des(R"(, "expect": {"result": "00"})") + "\n");
  EXPECT_EQ(r.out, std::string(kDesAnswer) + "\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
}

// Blanks, line breaks and letter case are ignored in hex. A '-' is not ignored, and a single blank
// does not match an empty value. Any other text must match exactly, down to a doubled blank.
TEST(SameText, HexLooselyAndEverythingElseExactly) {
  const struct {
    const char* expected;
    const char* got;
    bool same;
  } cases[] = {
      {"85E8 1354", "85E81354", true},
      {"85e81354", "85E81354", true},
      {"85E8\n1354", "85E81354", true},
      {"", "", true},
      {" ", "", false},
      {"match", "match", true},
      {"Match", "match", false},
      {"85E8-1354", "85E81354", false},
      {"0412", "0413", false},
      {"no match", "no  match", false},
  };
  for (const auto& c : cases) EXPECT_EQ(cli::SameText(c.expected, c.got), c.same) << c.expected;
}

// Published known answers as expect files: every line passes.
TEST(CliBatchCheck, PublishedVectorFilesPassWhole) {
  const struct {
    const char* file;
    const char* summary;
  } files[] = {
      {"check/des.jsonl", "498 passed, 0 failed, 0 unchecked\n"},
      {"check/cmac.jsonl", "20 passed, 0 failed, 0 unchecked\n"},
      {"check/pin_blocks.jsonl", "19 passed, 0 failed, 0 unchecked\n"},
  };
  for (const auto& f : files) {
    // The expected counts are the line counts of these files; "0 unchecked" means every line
    // carries an expectation.
    CliResult r = RunCli("batch --check " + testing::VectorFilePath(f.file));
    EXPECT_EQ(r.err, f.summary) << f.file;
    EXPECT_EQ(r.exit_code, 0) << f.file;
  }
}

}  // namespace
}  // namespace tobri
