// `tobri-cli batch --check`: a request's "expect" members held against its answer.
//
//   {"page": "des", "button": "encrypt", "fields": {...},
//    "expect": {"result": "85E8 1354 0F0A B405"}, "expect-message": null, "expect-exit": 0}
//
// "expect" names fields as the answer does (--json's names) with the text, or the array of
// texts, each must hold; "expect-message" is the message's text, or null for none;
// "expect-exit" the exit code. A text of hex digits and blanks compares without regard to case
// and blanks; any other text exactly.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tobri::cli {

struct Expectation {
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  bool has_fields = false;
  bool has_message = false;
  std::optional<std::string> message;  // when has_message: nullopt expects no message
  std::optional<int> exit;

  bool Any() const { return has_fields || has_message || exit.has_value(); }
};

// Whether `member` of a request is one of the expectation's; if so, reads it into `into`.
// Throws UsageError for a member of the wrong type.
bool ReadExpectation(const std::string& member, const nlohmann::ordered_json& value,
                     Expectation& into);

// The differences between what was expected and `answer` (an answer as batch writes it), one
// {"field", "expected", "got"} object each, in the order expected; empty when all hold. The
// message and exit code are named "message" and "exit"; a field the answer does not have is
// got as null.
nlohmann::ordered_json Differences(const Expectation& expected,
                                   const nlohmann::ordered_json& answer);

// Whether two texts are the same value: as hex when both are hex digits and blanks, exactly
// otherwise.
bool SameText(const std::string& expected, const std::string& got);

}  // namespace tobri::cli
