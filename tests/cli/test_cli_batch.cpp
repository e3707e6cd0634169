// tobri-cli batch: one request a line in, one answer a line out in the same order; a line that is
// no valid request answers with its error and exit 2 and the run goes on; the exit code is the
// highest of all; every page answers exactly as its own command does.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/page_description.h"
#include "tests/cli/batch_process.h"
#include "tests/cli/cli_runner.h"

namespace tobri {
namespace {

// One table row: `input` goes whole to the standard input of `tobri-cli batch`, `answers` are the
// lines expected on standard output in that order, and `exit_code` is the highest exit among all
// answers.
struct BatchCase {
  const char* name;
  std::string input;
  std::vector<std::string> answers;
  int exit_code;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter, so a
// failure shows only the case name and not the whole input.
void PrintTo(const BatchCase& c, std::ostream* os) {
  *os << c.name;
}

// Every line gets its LF, the last one too, so the text matches the batch's output exactly; an
// empty list gives "", which is what a run with no requests prints.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

std::string Error(int line, const std::string& text) {
  return R"({"error":"line )" + std::to_string(line) + ": " + text + R"(","exit":2})";
}

// `answer` with the request's id first.
std::string WithId(const std::string& id, const std::string& answer) {
  // substr(1) drops the answer's opening brace, so WithId("5", R"({"exit":0})") gives
  // {"id":5,"exit":0}; there is no blank after the comma because the answers are compared as exact
  // text.
  return R"({"id":)" + id + "," + answer.substr(1);
}

// `request` with an "id" member first.
std::string Identified(const std::string& id, const std::string& request) {
  // Requests are parsed rather than compared, so here a blank may follow the colon and the comma;
  // Identified("1", R"({"page": "des"})") gives {"id": 1, "page": "des"}.
  return R"({"id": )" + id + ", " + request.substr(1);
}

const BatchCase kBatch[] = {
    {"AllComputed", Lines({kDes, kDes}), {kDesAnswer, kDesAnswer}, 0},
    {"AMessageIsExitOne",
     Lines({kDes, kShortKey, kDes}),
     {kDesAnswer, kShortKeyAnswer, kDesAnswer},
     1},
    {"AnErrorLineAndTheRunGoesOn",
     Lines({kShortKey, R"({"page": "nope"})", kDes}),
     {kShortKeyAnswer, Error(2, R"(no page called \"nope\"; the pages are )" + PageList()),
      kDesAnswer},
     2},
    {"BlankLinesAreSkippedCrLfAndNoFinalLineBreakAreFine",
     std::string(kDes) + "\r\n\n  \r\n" + kShortKey,
     {kDesAnswer, kShortKeyAnswer},
     1},
    {"NoRequestsNoAnswers", "", {}, 0},
    // An option of three fields takes an array; a page's first button needs no word. The MAC is
    // RFC 4493's AES-CMAC example 2.
    {"RepeatedOptionsAndTheButtonWithoutAWord",
     Lines({
         R"({"page": "keys", "button": "combine", "fields": {"component": )"
         R"(["0123456789ABCDEFFEDCBA9876543210", "1F1F1F1F0E0E0E0E0101010180808080"]}})",
         R"({"page": "mac", "fields": {"key": "2B7E151628AED2A6ABF7158809CF4F3C", )"
         R"("data": "6BC1BEE22E409F96E93D7E117393172A"}, )"
         R"("choices": {"algorithm": "cmac", "cipher": "aes"}})",
         R"({"page": "mac", "button": "nope"})",
     }),
     {
         R"({"fields":{"key":"","length":"","kcv":"","parity":"","fixed-key":"",)"
         R"j("kcv-cipher":"3DES two-key (16 bytes)",)j"
         R"("component":["0123456789ABCDEFFEDCBA9876543210","1F1F1F1F0E0E0E0E0101010180808080",)"
         R"(""],"component-kcv":["08D7B4","5F0586",""],)"
         R"("combined-key":"1E3C5A7887A5C3E1FFDDBB99F6D4B290","combined-kcv":"4DBE62",)"
         R"("combined-parity":"even in all 16 bytes","warning":""},)"
         R"("choices":{"family":"des","method":"zeros","combined-parity":"keep"},"message":null,)"
         R"("exit":0})",
         R"({"fields":{"key":"2B7E151628AED2A6ABF7158809CF4F3C","length":"",)"
         R"("data":"6BC1BEE22E409F96E93D7E117393172A",)"
         R"("result":"070A16B46B4D4144F79BDD9DD04A287C","mac":"","verdict":""},)"
         R"("choices":{"algorithm":"cmac","cipher":"aes","hash":"sha256","padding":"1",)"
         R"("data-format":"hex"},"message":null,"exit":0})",
         Error(3, R"(mac has no button \"nope\"; it takes verify, or none)"),
     },
     2},
    {"TheCommandLinesMistakes",
     Lines({
         R"({"page": "des", "button": "sideways"})",
         R"({"page": "des"})",
         R"({"page": "sha1", "button": "now"})",
         R"({"page": "des", "button": "encrypt", "fields": {"colour": "red"}})",
         R"({"page": "3des", "button": "encrypt", "choices": {"blocks": "3"}})",
         R"({"page": "3des", "button": "encrypt", "fields": {"blocks": "1"}})",
         R"({"page": "3des", "button": "encrypt", "choices": {"data": "00"}})",
         R"({"page": "rsa", "fields": {"m": "2", "e": "ff ff ff ff ff ff ff ff", "n": "C5A3F1E7"}})",
         R"({"page": "des", "button": "encrypt", "fields": {"data": ["00", "11"]}})",
     }),
     {
         Error(1, R"(des has no button \"sideways\"; it takes encrypt or decrypt)"),
         Error(2, "des needs a button: encrypt or decrypt"),
         Error(3, R"(sha1 has a single button and takes no button word; \"now\" was given)"),
         Error(4, "des has no option --colour"),
         Error(5, R"(--blocks takes 1 or 2; \"3\" was given)"),
         Error(6, "3des: --blocks is a choice, not a field"),
         Error(7, "3des: --data is a field, not a choice"),
         Error(8, "--e takes at most 20 characters; 23 were given"),
         Error(9, "--data is given 2 times; it takes at most 1."),
     },
     2},
    {"LinesThatAreNoRequest",
     Lines({
         "nonsense",
         R"({"page": "des")",
         "[1, 2]",
         R"({"button": "encrypt"})",
         R"({"page": 3})",
         R"({"page": "des", "button": "encrypt", "fields": {"data": 5}})",
         R"({"page": "des", "button": "encrypt", "fields": {"data": [5]}})",
         R"({"page": "des", "button": "encrypt", "fields": ["data"]})",
         R"({"page": "3des", "button": "encrypt", "choices": {"blocks": 1}})",
         R"({"page": "des", "button": "encrypt", "field": {}})",
     }),
     {
         Error(1,
               "not JSON at column 2: syntax error while parsing value - invalid literal; "
               "last read: 'no'"),
         Error(2,
               "not JSON at column 15: syntax error while parsing object - unexpected end of "
               "input; expected '}'"),
         Error(3, "a request is a JSON object"),
         Error(4, "the request names no page"),
         Error(5, R"(\"page\" must be a string)"),
         Error(6, "the value of field data must be a string"),
         Error(7, "the value of field data must be a string"),
         Error(8, R"(\"fields\" must be an object)"),
         Error(9, "the value of choice blocks must be a string"),
         Error(10, R"(unknown member \"field\"; a request has id, page, button, fields, choices, )"
                   "expect, expect-message and expect-exit"),
     },
     2},
    // Any JSON value is an id, echoed first, on an error too once the line is JSON; a request
    // without one gets an answer without one.
    {"TheIdComesBackFirst",
     Lines({
         Identified("1", kDes),
         Identified(R"("a-7")", kShortKey),
         Identified(R"({"run": [1, 2], "at": null})", kDes),
         Identified("null", kDes),
         kDes,
         R"({"id": 5, "page": "nope"})",
         R"({"page": 3, "id": "late"})",
         R"({"id": 6, "page": "des", "button": "encrypt", "fields": {"data": 5}})",
         R"({"id": 7, "page": "des")",
         R"([{"id": 8}])",
     }),
     {
         WithId("1", kDesAnswer),
         WithId(R"("a-7")", kShortKeyAnswer),
         WithId(R"({"run":[1,2],"at":null})", kDesAnswer),
         WithId("null", kDesAnswer),
         kDesAnswer,
         WithId("5", Error(6, R"(no page called \"nope\"; the pages are )" + PageList())),
         WithId(R"("late")", Error(7, R"(\"page\" must be a string)")),
         WithId("6", Error(8, "the value of field data must be a string")),
         Error(9,
               "not JSON at column 24: syntax error while parsing object - unexpected end of "
               "input; expected '}'"),
         Error(10, "a request is a JSON object"),
     },
     2},
};

// The fixture takes one BatchCase per run; it adds nothing of its own.
class CliBatch : public ::testing::TestWithParam<BatchCase> {};

// The whole input goes in at once through a file on standard input, and the whole standard output
// is compared.
TEST_P(CliBatch, AnswersInOrderAndTheHighestExitCode) {
  const BatchCase& c = GetParam();
  CliResult r = RunCli("batch", c.input);
  EXPECT_EQ(r.exit_code, c.exit_code);
  EXPECT_EQ(r.out, Lines(c.answers));
  // Bad lines are reported on standard output, in the answer stream, so standard error stays empty
  // even when the exit code is 2.
  EXPECT_EQ(r.err, "");
}

// Every case name is letters only, so it can serve directly as the GoogleTest name.
INSTANTIATE_TEST_SUITE_P(Cases, CliBatch, ::testing::ValuesIn(kBatch),
                         [](const auto& c) { return std::string(c.param.name); });

// The pid in the file name keeps test processes running at the same time apart. The second request
// has a key too short, so the first run exits 1.
TEST(CliBatchFile, ReadsTheFileNamedAndRefusesOneThatIsNotThere) {
  const std::string path = ::testing::TempDir() + "/tobri_batch_" + std::to_string(getpid());
  std::ofstream(path) << kDes << '\n' << kShortKey << '\n';
  CliResult r = RunCli("batch " + path);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, Lines({kDesAnswer, kShortKeyAnswer}));
  std::remove(path.c_str());

  // The file was removed just above, so the same command now has nothing to read. It exits 2,
  // prints no answers and writes a single line on standard error.
  r = RunCli("batch " + path);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tobri-cli: cannot read " + path + "\n");
}

// "-" as the file name means standard input, so the result is the same as with no file named.
TEST(CliBatchFile, ADashReadsStandardInput) {
  const CliResult r = RunCli("batch -", std::string(kDes) + '\n' + kShortKey + '\n');
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, Lines({kDesAnswer, kShortKeyAnswer}));
  EXPECT_EQ(r.err, "");
}

// The same typing on every page through its command with --json and through a batch line: the
// same fields, message and exit code, or the same usage error (the longer text is too long for
// some fields).
TEST(CliBatchPages, EveryPageAnswersAsItsCommandDoes) {
  // The longer text is too long for some fields, so some of the commands end in a usage error, and
  // those take the exit-2 branch below.
  for (const char* text : {"0123456789ABCDEF", "01 23 45 67 89 AB CD EF 01 23 45 67 89 AB CD EF"}) {
    std::string input;
    std::vector<CliResult> commands;
    // For every page and every button, the same typing is built twice: as a JSON request line for
    // one shared batch run, and as the arguments of a separate command run.
    for (const PageDescription& page : PageDescriptions()) {
      for (const PageAction& action : page.actions) {
        nlohmann::ordered_json request = {{"page", page.command}};
        // An empty word is a page's single button, which takes no word. The request then leaves
        // "button" out, and the argument list gets only a doubled blank, which the shell ignores.
        if (!action.word.empty()) request["button"] = action.word;
        std::string arguments = page.command + " " + action.word;
        for (const PageField& field : page.fields) {
          // push_back turns the field into an array even when it holds one value, which checks the
          // repeated-option form on every field.
          request["fields"][field.option].push_back(text);  // an array: options may repeat
          // The single quotes keep the spaced text as one shell word.
          arguments += " --" + field.option + " '" + text + "'";
        }
        input += request.dump() + '\n';
        // With --json the command prints the same JSON answer that a batch line gets.
        commands.push_back(RunCli(arguments + " --json"));
      }
    }
    CliResult batch = RunCli("batch", input);
    std::istringstream answers(batch.out);
    std::string line;
    int highest = 0;
    for (const CliResult& command : commands) {
      // ASSERT stops at the first missing answer instead of parsing an empty line.
      ASSERT_TRUE(std::getline(answers, line));
      nlohmann::ordered_json answer = nlohmann::ordered_json::parse(line);
      EXPECT_EQ(answer["exit"], command.exit_code) << line;
      // The command's --json output is compared without "exit", because the command reports its
      // exit as the process's own exit code.
      answer.erase("exit");
      // The batch writes "line N: text", and the command writes "tobri-cli: text\n" on standard
      // error. The first ": " ends the line prefix, and 11 is the length of "tobri-cli: ". For
      // example, "tobri-cli: des has no option --colour\n" gives "des has no option --colour".
      if (command.exit_code == 2) {  // the same mistake in the same words
        const std::string error = answer["error"];
        EXPECT_EQ(error.substr(error.find(": ") + 2),
                  command.err.substr(11, command.err.find('\n') - 11));  // after "tobri-cli: "
      } else {
        EXPECT_EQ(answer.dump() + '\n', command.out);
      }
      // The highest exit over all commands is the exit the batch run must end with.
      highest = std::max(highest, command.exit_code);
    }
    // The batch gave no more answers than there were requests.
    EXPECT_FALSE(std::getline(answers, line));
    EXPECT_EQ(batch.exit_code, highest);
  }
}

// A choice's value in the window's words, in a batch as on the command line; the answer names
// it as the command line does.
TEST(CliBatchChoices, TakeTheWindowsWords) {
  // The choices use the window's labels "3DES" and "Zero Block" rather than command words. 08D7B4
  // is the same KCV the keys-combine case gets for this key.
  const CliResult r =
      RunCli("batch", R"({"page": "keys", "button": "kcv", "fields": {"key": )"
                      R"("0123456789ABCDEFFEDCBA9876543210"}, "choices": {"family": "3DES", )"
                      R"("method": "Zero Block"}})"
                      "\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  const nlohmann::ordered_json answer = nlohmann::ordered_json::parse(r.out);
  EXPECT_EQ(answer["fields"]["kcv"], "08D7B4");
  // The answer names the choices by their command words. It also lists combined-parity, here as
  // "keep", which the request did not set.
  EXPECT_EQ(answer["choices"],
            nlohmann::ordered_json(
                {{"family", "des"}, {"method", "zeros"}, {"combined-parity", "keep"}}));
}

// A program that writes a request and waits for its answer before the next is served: each
// answer is out before the next request is in.
TEST(CliBatchDialogue, EachAnswerComesBeforeTheNextRequest) {
  // The child runs `tobri-cli batch` with a pipe each way.
  BatchProcess batch;
  ASSERT_TRUE(batch.Started());
  std::string line;
  // Each request is written only after the answer to the one before has been read. If the batch
  // held its answers back until the end of input, ReadLine would time out and the ASSERT would
  // fail.
  for (const auto& [request, answer] :
       {std::pair{kDes, kDesAnswer}, {kShortKey, kShortKeyAnswer}, {kDes, kDesAnswer}}) {
    ASSERT_TRUE(batch.Write(std::string(request) + '\n'));
    ASSERT_TRUE(batch.ReadLine(line)) << "no answer to " << request;
    EXPECT_EQ(line, answer);
  }
  // Closing the batch's input is what lets it end. Its output then ends, so ReadLine returns
  // false, and the exit is 1 because one answer carried a page message.
  batch.CloseInput();
  EXPECT_FALSE(batch.ReadLine(line));
  EXPECT_EQ(batch.Wait(), 1);
}

}  // namespace
}  // namespace tobri
