#include "cli/batch_check.h"

#include <cctype>

#include "cli/request.h"

namespace tobri::cli {

namespace {

using Json = nlohmann::ordered_json;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The hex digits of `text` in upper case, or nullopt when it holds anything but hex digits and
// blanks (or no digit at all).
std::optional<std::string> HexDigits(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (IsBlank(c)) continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (digits.empty()) return std::nullopt;
  return digits;
}

bool SameValue(const Json& expected, const Json& got) {
  if (expected.is_string() && got.is_string())
    return SameText(expected.get_ref<const std::string&>(), got.get_ref<const std::string&>());
  if (!expected.is_array() || !got.is_array() || expected.size() != got.size()) return false;
  for (size_t i = 0; i < expected.size(); ++i)
    if (!SameValue(expected[i], got[i])) return false;
  return true;
}

bool IsTextOrTexts(const Json& value) {
  if (value.is_string()) return true;
  if (!value.is_array()) return false;
  for (const Json& text : value)
    if (!text.is_string()) return false;
  return true;
}

Json Difference(const std::string& field, Json expected, Json got) {
  Json difference = Json::object();
  difference["field"] = field;
  difference["expected"] = std::move(expected);
  difference["got"] = std::move(got);
  return difference;
}

}  // namespace

bool SameText(const std::string& expected, const std::string& got) {
  if (expected == got) return true;
  const std::optional<std::string> a = HexDigits(expected), b = HexDigits(got);
  return a && b && *a == *b;
}

bool ReadExpectation(const std::string& member, const Json& value, Expectation& into) {
  if (member == "expect") {
    if (!value.is_object()) throw UsageError("\"expect\" must be an object");
    for (const auto& [field, texts] : value.items())
      if (!IsTextOrTexts(texts))
        throw UsageError("the expected value of field " + field +
                         " must be a string or an array of strings");
    into.fields = value;
    into.has_fields = true;
    return true;
  }
  if (member == "expect-message") {
    if (!value.is_null() && !value.is_string())
      throw UsageError("\"expect-message\" must be a string or null");
    into.has_message = true;
    if (value.is_string()) into.message = value.get<std::string>();
    return true;
  }
  if (member == "expect-exit") {
    if (!value.is_number_integer()) throw UsageError("\"expect-exit\" must be a whole number");
    into.exit = value.get<int>();
    return true;
  }
  return false;
}

Json Differences(const Expectation& expected, const Json& answer) {
  Json differences = Json::array();
  const Json none;
  const auto fields = answer.find("fields");
  for (const auto& [field, texts] : expected.fields.items()) {
    const Json* got = &none;
    if (fields != answer.end()) {
      const auto found = fields->find(field);
      if (found != fields->end()) got = &*found;
    }
    if (!SameValue(texts, *got)) differences.push_back(Difference(field, texts, *got));
  }
  if (expected.has_message) {
    const auto message = answer.find("message");
    Json got = message != answer.end() && message->is_object() ? (*message)["text"] : Json();
    Json want = expected.message ? Json(*expected.message) : Json();
    if (got != want) differences.push_back(Difference("message", std::move(want), std::move(got)));
  }
  if (expected.exit) {
    const auto exit = answer.find("exit");
    Json got = exit != answer.end() ? *exit : Json();
    if (got != Json(*expected.exit))
      differences.push_back(Difference("exit", *expected.exit, std::move(got)));
  }
  return differences;
}

}  // namespace tobri::cli
