// Binding keys of TR-31:2018 A.3 and X9.143 section 6.3.
// Derivation data, one cipher block per CMAC (TR-31:2018 table A.1, X9.143 table 11):
//   byte 0     counter, from 1
//   bytes 1-2  key usage indicator: 0000 encryption (KBEK), 0001 authentication (KBAK)
//   byte 3     separator 00
//   bytes 4-5  algorithm: 0000 2TDEA, 0001 3TDEA, 0002 AES-128, 0003 AES-192, 0004 AES-256
//   bytes 6-7  length of the derived key in bits: 0080, 00C0, 0100
// For AES the 8 bytes are a short block, which CMAC pads (80 00..) and finishes with subkey K2.
// The derived key is CMAC(KBPK, data with counter 1) || CMAC(.., counter 2) ..., cut to length.
#include "payments/key_block_binding.h"

#include <algorithm>

#include "ciphers/bytes.h"
#include "ciphers/mac.h"
#include "tools/secret_bytes.h"

namespace tobri {

namespace {

constexpr uint8_t kEncryptionVariant = 0x45;
constexpr uint8_t kAuthenticationVariant = 0x4D;

constexpr uint16_t kEncryptionUsage = 0x0000;
constexpr uint16_t kAuthenticationUsage = 0x0001;

uint16_t AlgorithmIndicator(const BlockCipher& cipher, size_t key_bytes) {
  if (&cipher == &TripleDesCipher) return key_bytes == 16 ? 0x0000 : 0x0001;
  return static_cast<uint16_t>(0x0002 + (key_bytes - 16) / 8);
}

void ApplyVariant(std::span<const uint8_t> kbpk, uint8_t variant, uint8_t* out) {
  for (size_t i = 0; i < kbpk.size(); ++i) out[i] = static_cast<uint8_t>(kbpk[i] ^ variant);
}

void DeriveByCmac(const BlockCipher& cipher, const CipherSchedule& kbpk_schedule, size_t key_bytes,
                  uint16_t usage, uint8_t* out) {
  uint8_t data[8] = {};
  StoreBigEndian16(usage, data + 1);
  StoreBigEndian16(AlgorithmIndicator(cipher, key_bytes), data + 4);
  StoreBigEndian16(static_cast<uint16_t>(key_bytes * 8), data + 6);
  uint8_t block[MaxCipherBlockBytes];
  for (size_t done = 0, counter = 1; done < key_bytes; done += cipher.block_bytes, ++counter) {
    data[0] = static_cast<uint8_t>(counter);
    Cmac(cipher, kbpk_schedule, data, sizeof data, block);
    std::copy_n(block, std::min(cipher.block_bytes, key_bytes - done), out + done);
  }
  WipeBytes(block, sizeof block);
}

}  // namespace

const BlockCipher* KeyBlockCipher(char version) {
  switch (version) {
    case 'A':
    case 'B':
    case 'C':
      return &TripleDesCipher;
    case 'D':
      return &AesCipher;
    default:
      return nullptr;
  }
}

bool UsesVariantBinding(char version) {
  return version == 'A' || version == 'C';
}

bool DeriveKeyBlockBindingKeys(char version, std::span<const uint8_t> kbpk,
                               KeyBlockBindingKeys& keys) {
  const BlockCipher* cipher = KeyBlockCipher(version);
  if (cipher == nullptr || !AcceptsKeyLength(*cipher, kbpk.size())) return false;
  keys.key_bytes = kbpk.size();
  if (UsesVariantBinding(version)) {
    ApplyVariant(kbpk, kEncryptionVariant, keys.encryption);
    ApplyVariant(kbpk, kAuthenticationVariant, keys.authentication);
    return true;
  }
  CipherSchedule schedule;
  cipher->prepare_key(kbpk.data(), kbpk.size(), schedule);
  DeriveByCmac(*cipher, schedule, kbpk.size(), kEncryptionUsage, keys.encryption);
  DeriveByCmac(*cipher, schedule, kbpk.size(), kAuthenticationUsage, keys.authentication);
  WipeBytes(&schedule, sizeof schedule);
  return true;
}

}  // namespace tobri
