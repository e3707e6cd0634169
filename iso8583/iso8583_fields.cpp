// The elements as typed for encoding: "NNN VALUE" lines, or a JSON object of numbers to strings.
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "iso8583/iso8583_message.h"

namespace tobri {

namespace {

// The element number of a key or a line's start: decimal digits, leading zeros allowed. Past 6
// digits no layout has the element, and the reader refuses it.
constexpr size_t kMostDigits = 6;

// Drops leading zeros but keeps one digit: "007" gives "7" and "000" gives "0".
std::string_view Significant(std::string_view digits) {
  const size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? "0" : digits.substr(first);
}

// Callers first cap the significant digits at kMostDigits, so the sum stays below 1,000,000 and
// fits an int.
int ElementNumber(std::string_view digits) {
  int number = 0;
  for (char c : Significant(digits)) number = number * 10 + (c - '0');
  return number;
}

std::string NoSpecHas(std::string_view digits) {
  return "names element " + std::string(Significant(digits)) + ", which no spec has.";
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Blank-only lines are skipped but still counted, so a refusal names the line as written.
Iso8583FieldsReading ReadLines(std::string_view text) {
  Iso8583FieldsReading reading;
  size_t line_number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    // The number runs to the first blank. A leading blank, or a tab after the number, leaves a
    // non-digit number that is refused. The value is the rest with inner blanks kept, and a bare
    // "3" gives an empty value.
    const size_t blank = line.find(' ');
    const std::string_view number = line.substr(0, blank);
    if (!AllDigits(number)) {
      reading.refusal = "Line " + std::to_string(line_number) +
                        " of the fields does not start with a number and a blank.";
      return reading;
    }
    if (Significant(number).size() > kMostDigits) {
      reading.refusal =
          "Line " + std::to_string(line_number) + " of the fields " + NoSpecHas(number);
      return reading;
    }
    const std::string_view value =
        blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    reading.fields.push_back({ElementNumber(number), std::string(value)});
  }
  return reading;
}

Iso8583FieldsReading ReadJson(std::string_view text) {
  Iso8583FieldsReading reading;
  // Keys of the object itself, in order, to catch a key given twice (the parsed object keeps one).
  std::vector<std::string> keys;
  // Depth 1 limits collection to the top-level object's keys, and returning true keeps every
  // value.
  const auto collect = [&keys](int depth, nlohmann::json::parse_event_t event,
                               nlohmann::json& parsed) {
    if (event == nlohmann::json::parse_event_t::key && depth == 1)
      keys.push_back(parsed.get<std::string>());
    return true;
  };
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text, collect);
  } catch (const nlohmann::json::parse_error& error) {
    reading.refusal =
        "The fields are not JSON: they break off at byte " + std::to_string(error.byte) + ".";
    return reading;
  }
  if (!json.is_object()) {
    reading.refusal = "The fields are not a JSON object of strings.";
    return reading;
  }
  std::set<std::string> seen;
  // Keys are checked in the order written, and the elements come out in that order.
  for (const std::string& key : keys) {
    if (!seen.insert(key).second) {
      reading.refusal = "The fields give \"" + key + "\" twice.";
      return reading;
    }
    if (!AllDigits(key)) {
      reading.refusal = "The fields have the key \"" + key + "\", which is not an element number.";
      return reading;
    }
    if (Significant(key).size() > kMostDigits) {
      reading.refusal = "The fields " + NoSpecHas(key);
      return reading;
    }
    const nlohmann::json& value = json.at(key);
    if (!value.is_string()) {
      reading.refusal = "The fields give \"" + key + "\" a value that is not a string.";
      return reading;
    }
    reading.fields.push_back({ElementNumber(key), value.get<std::string>()});
  }
  return reading;
}

}  // namespace

// A first non-blank '{' selects JSON; anything else, empty text included, is read as lines. A
// refusal clears the fields already read, so a caller gets fields or a refusal, not both.
Iso8583FieldsReading ParseIso8583Fields(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  Iso8583FieldsReading reading =
      first != std::string_view::npos && text[first] == '{' ? ReadJson(text) : ReadLines(text);
  if (!reading.ok()) reading.fields.clear();
  return reading;
}

}  // namespace tobri
