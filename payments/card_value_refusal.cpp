// The sentences a page shows for a refused card value, and the input checks that produce them.
#include "payments/card_value_refusal.h"

#include <cstdint>
#include <string>

#include "payments/refusal_words.h"

namespace tobri {
namespace {

std::string Number(size_t n) {
  return std::to_string(n);
}

// Each name begins with a capital "The", which DescribeCardValueRefusal lowers to "the" when the
// name falls mid-sentence. A value outside the switch gets "The input".
const char* InputName(CardInput input) {
  switch (input) {
    case CardInput::kKey:
      return "The key";
    case CardInput::kPan:
      return "The PAN";
    case CardInput::kPin:
      return "The PIN";
    case CardInput::kPvki:
      return "The PVKI";
    case CardInput::kDecimalisationTable:
      return "The decimalisation table";
    case CardInput::kValidationData:
      return "The validation data";
    case CardInput::kOffset:
      return "The offset";
    case CardInput::kExpiry:
      return "The expiry date";
    case CardInput::kServiceCode:
      return "The service code";
    case CardInput::kNumber:
      return "The number";
  }
  return "The input";
}

// "16 bytes", "16 or 24 bytes", "12 to 19 digits", "at least 1 digit".
std::string Allowed(const CardValueRefusal& r) {
  // Only keys and validation data are counted in bytes; every other input is counted in digits,
  // using the singular only for a count of 1.
  const bool bytes = r.input == CardInput::kKey || r.input == CardInput::kValidationData;
  const auto unit = [bytes](size_t last) {
    if (bytes) return std::string(" bytes");
    return std::string(last == 1 ? " digit" : " digits");
  };
  // Traced: 16 and 16 gives "16 bytes". A key with 16 and 24 gives "16 or 24 bytes", the two
  // lengths with nothing between them. SIZE_MAX as maximum means no upper bound, so 1 and SIZE_MAX
  // give "at least 1 digit". 12 and 19 give "12 to 19 digits".
  if (r.minimum == r.maximum) return Number(r.minimum) + unit(r.minimum);
  if (r.input == CardInput::kKey) return Number(r.minimum) + " or " + Number(r.maximum) + unit(2);
  if (r.maximum == SIZE_MAX) return "at least " + Number(r.minimum) + unit(r.minimum);
  return Number(r.minimum) + " to " + Number(r.maximum) + unit(r.maximum);
}

}  // namespace

std::string DescribeCardValueRefusal(const CardValueRefusal& r) {
  const std::string name = InputName(r.input);
  switch (r.fault) {
    case CardValueFault::kNone:
      return {};
    case CardValueFault::kLength:
      // Validation data gets fixed wording, which also names the hex digits, whatever minimum and
      // maximum hold.
      if (r.input == CardInput::kValidationData) {
        return name + " has 8 bytes (16 hex digits); " + CountGiven(r.value) + ".";
      }
      return name + " has " + Allowed(r) + "; " + CountGiven(r.value) + ".";
    case CardValueFault::kCharacter: {
      // Lowers the first letter by adding the ASCII case distance, so "The PAN" becomes "the PAN",
      // as in "Character 3 of the PAN".
      const std::string where = "Character " + Number(r.position) + " of " +
                                static_cast<char>(name[0] + ('a' - 'A')) + name.substr(1);
      // The PVKI is a single character, so its sentence names no position and gives the 0 to 6
      // range instead of "decimal digits".
      if (r.input == CardInput::kPvki) {
        return name + " is " + CharacterAsTyped(r.value) + "; it is one digit, 0 to 6.";
      }
      return where + " is " + CharacterAsTyped(r.value) + "; it takes decimal digits only.";
    }
  }
  return {};
}

CardValueRefusal CheckLength(CardInput input, size_t length, size_t minimum, size_t maximum) {
  CardValueRefusal refusal;
  // Both bounds are inclusive. On success every field keeps its default and fault stays kNone, so
  // the result tests false.
  if (length >= minimum && length <= maximum) return refusal;
  refusal.fault = CardValueFault::kLength;
  refusal.input = input;
  refusal.value = static_cast<unsigned>(length);
  refusal.minimum = minimum;
  refusal.maximum = maximum;
  return refusal;
}

CardValueRefusal CheckDigits(CardInput input, std::string_view text, size_t minimum,
                             size_t maximum) {
  // Length is checked first, so a value that is both too long and holds a letter is refused for
  // its length.
  if (auto refusal = CheckLength(input, text.size(), minimum, maximum)) return refusal;
  CardValueRefusal refusal;
  // Only the first character outside '0' to '9' is reported. Position counts from 1, and value
  // keeps the byte as unsigned char so codes above 127 are not negative.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') continue;
    refusal.fault = CardValueFault::kCharacter;
    refusal.input = input;
    refusal.position = i + 1;
    refusal.value = static_cast<unsigned char>(text[i]);
    return refusal;
  }
  return refusal;
}

}  // namespace tobri
