#include "cli/batch.h"

#include <algorithm>
#include <string>

#include "cli/batch_check.h"
#include "cli/outcome_json.h"

namespace tobri::cli {

namespace {

// Ordered, so that an id that is an object comes back with its members as they were sent.
using Json = nlohmann::ordered_json;

const std::string& TextAt(const Json& value, const std::string& where) {
  if (!value.is_string()) throw UsageError(where + " must be a string");
  return value.get_ref<const std::string&>();
}

const Json& ObjectAt(const Json& value, const std::string& where) {
  if (!value.is_object()) throw UsageError(where + " must be an object");
  return value;
}

// The request's members, each of the type it must have; what it expects goes to `expected`.
Call CallFromJson(const Json& request, Expectation& expected) {
  if (!request.is_object()) throw UsageError("a request is a JSON object");
  Call call;
  bool has_page = false;
  for (const auto& [key, value] : request.items()) {
    if (key == "page") {
      call.page = TextAt(value, "\"page\"");
      has_page = true;
    } else if (key == "button") {
      call.button = TextAt(value, "\"button\"");
    } else if (key == "fields") {
      for (const auto& [option, texts] : ObjectAt(value, "\"fields\"").items()) {
        const std::string where = "the value of field " + option;
        std::vector<std::string>& values = call.fields[option];
        if (!texts.is_array()) {
          values.push_back(TextAt(texts, where));
          continue;
        }
        for (const Json& text : texts) values.push_back(TextAt(text, where));
      }
    } else if (key == "id") {
      continue;  // any JSON value, echoed in the answer
    } else if (key == "choices") {
      for (const auto& [option, text] : ObjectAt(value, "\"choices\"").items())
        call.choices[option] = TextAt(text, "the value of choice " + option);
    } else if (!ReadExpectation(key, value, expected)) {
      throw UsageError("unknown member \"" + key +
                       "\"; a request has id, page, button, fields, choices, expect, "
                       "expect-message and expect-exit");
    }
  }
  if (!has_page) throw UsageError("the request names no page");
  return call;
}

bool IsBlank(const std::string& line) {
  return std::all_of(line.begin(), line.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ...": the
// column and what went wrong are what help.
std::string NotJson(const Json::parse_error& e) {
  const std::string what = e.what();
  const size_t column = what.find("column ");
  return "not JSON" + (column == std::string::npos ? ": " + what : " at " + what.substr(column));
}

// What a checked run has seen so far.
struct CheckCount {
  long passed = 0, failed = 0, unchecked = 0;
};

// Adds "check" (and "differences" when it fails) to the answer of a request that expects
// something, and counts it.
void CheckAnswer(const Expectation& expected, Json& answer, CheckCount& count) {
  if (!expected.Any()) {
    ++count.unchecked;
    return;
  }
  Json differences = Differences(expected, answer);
  if (differences.empty()) {
    answer["check"] = "pass";
    ++count.passed;
    return;
  }
  answer["check"] = "fail";
  answer["differences"] = std::move(differences);
  ++count.failed;
}

// One line's answer and its exit code. The request's "id", when it has one, leads the answer,
// an error's too, so that a program can match answers to requests whatever it sent. With
// `count`, the answer is checked against what the request expects.
int Answer(const std::string& line, long number, const RequestBuilder& builder,
           const PageRunner& runner, Json& answer, CheckCount* count) {
  answer = Json::object();
  std::string error = "line " + std::to_string(number) + ": ";
  try {
    const Json request = Json::parse(line);
    if (request.is_object()) {
      const auto id = request.find("id");
      if (id != request.end()) answer["id"] = *id;
    }
    Expectation expected;
    const PageOutcome outcome = runner.Run(builder.Build(CallFromJson(request, expected)));
    AddOutcomeJson(outcome, answer);
    answer["exit"] = ExitCode(outcome);
    if (count == nullptr) return ExitCode(outcome);
    const long failed = count->failed;
    CheckAnswer(expected, answer, *count);
    return count->failed > failed ? 1 : 0;
  } catch (const Json::parse_error& e) {
    error += NotJson(e);
  } catch (const UsageError& e) {
    error += e.what();
  }
  answer["error"] = std::move(error);
  answer["exit"] = kUsageError;
  return kUsageError;
}

}  // namespace

int RunBatch(std::istream& in, std::ostream& out, const RequestBuilder& builder,
             const PageRunner& runner, std::ostream* check_summary) {
  CheckCount count;
  CheckCount* checking = check_summary != nullptr ? &count : nullptr;
  int highest = 0;
  std::string line;
  Json answer;
  for (long number = 1;; ++number) {
    // Answers wait in the buffer while more requests are at hand, and go out before the program
    // would wait for the next: a program that writes a request and reads its answer is served.
    if (in.rdbuf()->in_avail() <= 0) out.flush();
    if (!std::getline(in, line)) break;
    if (IsBlank(line)) continue;
    highest = std::max(highest, Answer(line, number, builder, runner, answer, checking));
    out << JsonLine(answer) << '\n';
  }
  out.flush();
  if (check_summary != nullptr)
    *check_summary << count.passed << " passed, " << count.failed << " failed, " << count.unchecked
                   << " unchecked\n";
  return highest;
}

}  // namespace tobri::cli
