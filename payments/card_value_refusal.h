// Why a PIN verification value, card verification value or check digit could not be worked out,
// as data a page can word: which input, whether its length or one of its characters is wrong, and
// what was found. DescribeCardValueRefusal words it in plain English.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tobri {

enum class CardInput {
  kKey,  // PVK or CVK, counted in bytes
  kPan,
  kPin,
  kPvki,                 // one digit, 0 to 6
  kDecimalisationTable,  // 16 decimal digits
  kValidationData,       // 8 bytes (16 hex digits)
  kOffset,
  kExpiry,
  kServiceCode,
  kNumber,  // a number for the Luhn check digit
};

enum class CardValueFault {
  kNone,
  kLength,     // value: the length given; minimum and maximum: the lengths allowed
  kCharacter,  // position (from 1): the character; value: its code
};

struct CardValueRefusal {
  CardValueFault fault = CardValueFault::kNone;
  CardInput input = CardInput::kKey;
  size_t position = 0;
  unsigned value = 0;
  size_t minimum = 0;
  size_t maximum = 0;

  explicit operator bool() const { return fault != CardValueFault::kNone; }
};

// One sentence, for example "The PAN has 12 to 19 digits; 10 were given.". Empty for kNone.
std::string DescribeCardValueRefusal(const CardValueRefusal& refusal);

// The checks every card value makes of its inputs, for the engines beside this file: a length in
// [minimum, maximum], then (CheckDigits) every character a decimal digit. kNone when all is well.
CardValueRefusal CheckLength(CardInput input, size_t length, size_t minimum, size_t maximum);
CardValueRefusal CheckDigits(CardInput input, std::string_view text, size_t minimum,
                             size_t maximum);

}  // namespace tobri
