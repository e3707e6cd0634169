// Two passes over the block's nibbles, as the Visa PVV and CVV methods describe them.
#include "payments/decimalise.h"

namespace tobri {
namespace {

uint8_t NibbleAt(std::span<const uint8_t> block, size_t i) {
  return static_cast<uint8_t>(i % 2 == 0 ? block[i / 2] >> 4 : block[i / 2] & 0xF);
}

}  // namespace

std::string DecimaliseDigitsFirst(std::span<const uint8_t> block, size_t count) {
  std::string digits;
  const size_t nibbles = 2 * block.size();
  for (size_t i = 0; i < nibbles && digits.size() < count; ++i) {
    const uint8_t n = NibbleAt(block, i);
    if (n <= 9) digits.push_back(static_cast<char>('0' + n));
  }
  for (size_t i = 0; i < nibbles && digits.size() < count; ++i) {
    const uint8_t n = NibbleAt(block, i);
    if (n > 9) digits.push_back(static_cast<char>('0' + n - 10));
  }
  return digits;
}

}  // namespace tobri
