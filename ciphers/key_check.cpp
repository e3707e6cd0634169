// Check values as ANSI X9.24-1:2017 and PCI PIN (zero block, CMAC) and GlobalPlatform (a block of
// 01 bytes) define them; DES parity as FIPS 46-3 section 2 puts it (bits 8, 16, .., 64 make each
// byte odd).
#include "ciphers/key_check.h"

#include <algorithm>
#include <bit>

#include "ciphers/bytes.h"
#include "ciphers/mac.h"

namespace tobri {

bool ComputeKeyCheckValue(const BlockCipher& cipher, const uint8_t* key, size_t key_bytes,
                          CheckValueMethod method, uint8_t* value) {
  CipherSchedule schedule;
  if (!cipher.prepare_key(key, key_bytes, schedule)) return false;
  const size_t b = cipher.block_bytes;
  uint8_t block[MaxCipherBlockBytes] = {};
  switch (method) {
    case CheckValueMethod::kCmac:
      // The published AES check values are the CMAC of 16 zero bytes: one complete block (K1).
      return Cmac(cipher, schedule, block, b, value);
    case CheckValueMethod::kOnes:
      std::fill(block, block + b, uint8_t{0x01});
      break;
    case CheckValueMethod::kZeroBlock:
      break;
  }
  cipher.encrypt(schedule, block, value, 1);
  return true;
}

std::vector<uint8_t> KeyCheckValue(const BlockCipher& cipher, std::span<const uint8_t> key,
                                   CheckValueMethod method, size_t shown) {
  uint8_t value[MaxCipherBlockBytes];
  if (shown == 0 || shown > cipher.block_bytes ||
      !ComputeKeyCheckValue(cipher, key.data(), key.size(), method, value))
    return {};
  return std::vector<uint8_t>(value, value + shown);
}

std::vector<uint8_t> KeyCheckValue(const BlockCipher& cipher, std::span<const uint8_t> key) {
  const bool wide = cipher.block_bytes == 16;
  return KeyCheckValue(cipher, key, wide ? CheckValueMethod::kCmac : CheckValueMethod::kZeroBlock,
                       wide ? 5 : 3);
}

bool HasOddParity(uint8_t byte) {
  return std::popcount(byte) % 2 == 1;
}

size_t FindEvenParityBytes(const uint8_t* key, size_t key_bytes, size_t* positions) {
  size_t count = 0;
  for (size_t i = 0; i < key_bytes; ++i) {
    if (!HasOddParity(key[i])) positions[count++] = i;
  }
  return count;
}

void FixOddParity(uint8_t* key, size_t key_bytes) {
  for (size_t i = 0; i < key_bytes; ++i) {
    if (!HasOddParity(key[i])) key[i] ^= 0x01;
  }
}

bool CombineKeyComponents(std::span<const std::span<const uint8_t>> components, uint8_t* key) {
  if (components.size() < MinKeyComponents || components.size() > MaxKeyComponents) return false;
  const size_t length = components[0].size();
  for (const auto& component : components) {
    if (component.size() != length || length == 0) return false;
  }
  XorBytes(components[0].data(), components[1].data(), key, length);
  for (size_t i = 2; i < components.size(); ++i) {
    XorBytes(key, components[i].data(), key, length);
  }
  return true;
}

}  // namespace tobri
