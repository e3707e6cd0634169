// ISO/IEC 9797-1 (1999/2011) section 7, MAC algorithms 1 and 3, and NIST SP 800-38B sections 6.1
// and 6.2: CBC chaining over whole blocks, the last block padded in a buffer of its own so that
// the caller's data is only read.
#include "ciphers/mac.h"

#include <algorithm>

#include "ciphers/bytes.h"

namespace tobri {
namespace {

// The CBC chaining value over whole blocks: chain = E(block xor chain), one block at a time.
void ChainBlocks(const BlockCipher& cipher, const CipherSchedule& schedule, const uint8_t* data,
                 size_t blocks, uint8_t* chain) {
  const size_t b = cipher.block_bytes;
  for (size_t i = 0; i < blocks; ++i) {
    XorBytes(chain, data + i * b, chain, b);
    cipher.encrypt(schedule, chain, chain, 1);
  }
}

// CBC with a zero IV over the data padded by method 1 or 2; the final block goes through the
// chain like the others (output transformation 1).
void ChainPadded(const BlockCipher& cipher, const CipherSchedule& schedule, Padding padding,
                 const uint8_t* data, size_t length, uint8_t* chain) {
  const size_t b = cipher.block_bytes;
  std::fill(chain, chain + b, uint8_t{0});
  const size_t pad = PaddingLength(padding, length, b);
  const size_t whole = length / b;
  ChainBlocks(cipher, schedule, data, whole, chain);
  if (pad == 0) return;
  uint8_t last[MaxCipherBlockBytes] = {};
  std::copy(data + whole * b, data + length, last);
  WritePadding(padding, last, length - whole * b, b);
  ChainBlocks(cipher, schedule, last, 1, chain);
}

// Section 6.1: L = E(0); K1 = L << 1, xor Rb if L's top bit was set; K2 = K1 << 1 the same way.
// Rb is 0x87 for 128-bit blocks and 0x1B for 64-bit blocks.
void Double(const uint8_t* in, uint8_t* out, size_t b, uint8_t rb) {
  const bool carry = (in[0] & 0x80) != 0;
  for (size_t i = 0; i + 1 < b; ++i) out[i] = static_cast<uint8_t>(in[i] << 1 | in[i + 1] >> 7);
  out[b - 1] = static_cast<uint8_t>(in[b - 1] << 1);
  if (carry) out[b - 1] ^= rb;
}

}  // namespace

bool IsMacPadding(Padding padding) {
  return padding == Padding::kZeros || padding == Padding::kIso9797Method2;
}

bool CbcMac(const BlockCipher& cipher, const CipherSchedule& schedule, Padding padding,
            const uint8_t* data, size_t length, uint8_t* mac) {
  if (!IsMacPadding(padding)) return false;
  ChainPadded(cipher, schedule, padding, data, length, mac);
  return true;
}

bool RetailMac(const uint8_t key[RetailMacKeyBytes], Padding padding, const uint8_t* data,
               size_t length, uint8_t mac[RetailMacBytes]) {
  if (!IsMacPadding(padding)) return false;
  CipherSchedule left;
  CipherSchedule right;
  DesCipher.prepare_key(key, DesKeyBytes, left);
  DesCipher.prepare_key(key + DesKeyBytes, DesKeyBytes, right);
  ChainPadded(DesCipher, left, padding, data, length, mac);
  // Output transformation 3: the last CBC block is decrypted under K' and encrypted under K.
  DesCipher.decrypt(right, mac, mac, 1);
  DesCipher.encrypt(left, mac, mac, 1);
  return true;
}

bool CmacSubkeys(const BlockCipher& cipher, const CipherSchedule& schedule, uint8_t* k1,
                 uint8_t* k2) {
  const size_t b = cipher.block_bytes;
  if (b != 16 && b != 8) return false;
  const uint8_t rb = b == 16 ? 0x87 : 0x1B;
  uint8_t l[MaxCipherBlockBytes] = {};
  cipher.encrypt(schedule, l, l, 1);
  Double(l, k1, b, rb);
  Double(k1, k2, b, rb);
  return true;
}

// Section 6.2: the last block, if complete, is xored with K1; otherwise it is padded with one 1 bit
// and zeros (padding method 2) and xored with K2. Empty data is one padded block.
bool Cmac(const BlockCipher& cipher, const CipherSchedule& schedule, const uint8_t* data,
          size_t length, uint8_t* mac) {
  uint8_t k1[MaxCipherBlockBytes];
  uint8_t k2[MaxCipherBlockBytes];
  if (!CmacSubkeys(cipher, schedule, k1, k2)) return false;
  const size_t b = cipher.block_bytes;
  const size_t blocks = length == 0 ? 1 : (length + b - 1) / b;
  const size_t tail = length - (blocks - 1) * b;  // 0 .. b bytes in the last block
  uint8_t last[MaxCipherBlockBytes] = {};
  std::copy(data + (blocks - 1) * b, data + length, last);
  if (tail == b) {
    XorBytes(last, k1, last, b);
  } else {
    WritePadding(Padding::kIso9797Method2, last, tail, b);
    XorBytes(last, k2, last, b);
  }
  std::fill(mac, mac + b, uint8_t{0});
  ChainBlocks(cipher, schedule, data, blocks - 1, mac);
  ChainBlocks(cipher, schedule, last, 1, mac);
  return true;
}

}  // namespace tobri
