// Digit fields as people type them: PANs, PINs, offsets, tables and the like, written in groups
// ("4111 1111 1111 1111"). Every page reads them through WithoutBlanks, so that blanks between
// digits are forgiven alike everywhere, as the hex fields forgive them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tobri {

// A blank: space, tab or line break.
inline bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The text with its blanks dropped; every other character stays, for the engine to judge.
std::string WithoutBlanks(std::string_view text);

// Decimal digits (checked by the caller) packed two a byte, the first digit in the high nibble of
// the first byte; an odd number of digits gets a 0 nibble in front.
std::vector<uint8_t> PackDigits(std::string_view digits);

// Where the first character that is neither a decimal digit nor a blank stands in text (counted
// from 0), or npos: what a refusal points at in the text as typed.
size_t FindNonDigit(std::string_view text);

}  // namespace tobri
