// Hexadecimal text: bytes written as upper-case digit pairs, and hex read back forgiving the
// separators people copy it with. Digits are big-endian, the first of a pair the high nibble.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tobri {

// The value of each character as a hexadecimal digit (0-9, A-F, a-f), or -1: pages read up to
// megabytes of digits a press, one look-up each.
inline constexpr std::array<int8_t, 256> kHexDigitValues = [] {
  std::array<int8_t, 256> values{};
  for (int c = 0; c < 256; ++c) {
    values[static_cast<size_t>(c)] = c >= '0' && c <= '9'   ? static_cast<int8_t>(c - '0')
                                     : c >= 'A' && c <= 'F' ? static_cast<int8_t>(c - 'A' + 10)
                                     : c >= 'a' && c <= 'f' ? static_cast<int8_t>(c - 'a' + 10)
                                                            : int8_t{-1};
  }
  return values;
}();

inline int HexDigitValue(char c) {
  return kHexDigitValues[static_cast<unsigned char>(c)];
}

// The upper-case digit of the low nibble.
inline char HexDigit(unsigned nibble) {
  return "0123456789ABCDEF"[nibble & 0xF];
}

// What may stand between hex digits as people copy them: blanks, tabs, line breaks, colons,
// dashes and commas.
inline bool IsHexSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ':' || c == '-' || c == ',';
}

// Each byte as two upper-case digits, no separators.
std::string BytesToHex(std::span<const uint8_t> bytes);
inline std::string BytesToHex(const uint8_t* bytes, size_t count) {
  return BytesToHex(std::span<const uint8_t>(bytes, count));
}
void AppendHex(std::span<const uint8_t> bytes, std::string& text);

// Hex as the fields take it: separators are dropped, as is a 0x before a group of digits. False,
// with bytes empty, for any other character or an odd number of digits.
bool HexToBytes(std::string_view text, std::vector<uint8_t>& bytes);

}  // namespace tobri
