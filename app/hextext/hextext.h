// Hexadecimal text as the fields hold it: cleaning, and the formatting of words and bytes.
//
// A field's text is 8-bit. Its cleaned text keeps only 0-9, A-F and a-f, in order; digits are
// big-endian, the first digit of a group being its most significant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/hex.h"  // BytesToHex, HexDigitValue

namespace tobri {

// The cleaned text: every character that is not a hexadecimal digit is dropped.
std::string KeepHexDigits(const std::string& text);

// Two 32-bit words as 16 upper-case digits, word 0 first.
std::string WordsToHex(const uint32_t words[2]);

// Two 32-bit words as 8 bytes, most significant byte first.
void WordsToBytes(const uint32_t words[2], uint8_t bytes[8]);

// The value of a group of hexadecimal digits, read as the platform reads "$" + group: up to
// 8 digits, kept as their 32-bit pattern. The group must hold only hexadecimal digits.
uint32_t HexGroupValue(const std::string& text, size_t start, size_t digits);

}  // namespace tobri
