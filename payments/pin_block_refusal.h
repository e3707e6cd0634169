// Why a PIN block could not be made or read, as data a page can word: what failed, where (a
// character of an input, or a nibble of the block), and the value found. DescribePinBlockRefusal
// words it in plain English, saying what was expected and what was given.
#pragma once

#include <cstddef>
#include <string>

namespace tobri {

enum class PinBlockFault {
  kNone,
  // Inputs to encoding and encryption.
  kFormat,      // value: the format asked for, not 0 to 4
  kPinLength,   // value: the number of PIN digits given, not 4 to 12
  kPinDigit,    // position: the PIN character; value: that character
  kPanLength,   // value: the number of PAN digits given; minimum and maximum: what the format takes
  kPanDigit,    // position: the PAN character; value: that character
  kFillLength,  // value: the number of fill digits given; minimum = maximum: what is needed
  kFillDigit,   // position: the fill character; value: that character
  kKeyLength,   // value: the key's length in bytes
  kBlockLength,  // value: the block's length in bytes, not 8 or 16
  // Found in a clear block (formats 0 to 3) or PIN field (format 4) being read.
  kControlField,    // value: the control nibble
  kPinLengthField,  // value: the PIN length nibble, not 4 to 12
  kPinDigitField,   // position: the PIN digit; nibble: its place in the block; value: the nibble
  kFillDigitField,  // position: the fill digit; nibble: its place in the block; value: the nibble
};

struct PinBlockRefusal {
  PinBlockFault fault = PinBlockFault::kNone;
  int format = -1;      // the format concerned, -1 before it is known
  size_t position = 0;  // counted from 1: a character of the input, or a digit of its part
  size_t nibble = 0;    // counted from 1: the nibble of the block a field fault sits in
  unsigned value = 0;   // what was found: a length, a nibble or a character code
  size_t minimum = 0;   // the lengths allowed, for the length faults
  size_t maximum = 0;

  explicit operator bool() const { return fault != PinBlockFault::kNone; }
};

// One sentence, for example "Fill digit 3 of the PIN block is 7; format 3 fills with A to F.".
// Only a value that is wrong is named (never a good PIN digit). An empty string for kNone.
std::string DescribePinBlockRefusal(const PinBlockRefusal& refusal);

}  // namespace tobri
