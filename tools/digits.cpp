#include "tools/digits.h"

#include "tools/hex.h"

namespace tobri {

std::string WithoutBlanks(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text)
    if (!IsBlank(c)) kept += c;
  return kept;
}

std::vector<uint8_t> PackDigits(std::string_view digits) {
  std::string even(digits.size() % 2, '0');
  even += digits;
  std::vector<uint8_t> packed;
  HexToBytes(even, packed);
  return packed;
}

size_t FindNonDigit(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (!IsBlank(text[i]) && (text[i] < '0' || text[i] > '9')) return i;
  return std::string_view::npos;
}

}  // namespace tobri
