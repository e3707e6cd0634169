/*
 * Writes bytes as upper-case hex, two digits per byte with the high nibble first; no bytes give
 * empty text.
 */
#include "payments/hex_text.h"

namespace tobri {

std::string UpperHex(std::span<const uint8_t> bytes) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(2 * bytes.size());
  for (uint8_t b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 0xF];
  }
  return text;
}

}  // namespace tobri
