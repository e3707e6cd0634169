// The two keys a key block is protected with, made from the key block protection key (KBPK):
// the key block encryption key (KBEK) and the key block authentication key (KBAK).
//   Versions A and C, key variant binding (TR-31:2018 A.3.1): KBPK XOR 45.. and XOR 4D...
//   Versions B and D, key derivation binding (TR-31:2018 A.3.2, X9.143 section 6.3): CMAC of the
//   KBPK over counted derivation data (NIST SP 800-108 counter mode), TDEA for B, AES for D.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "ciphers/block_cipher.h"
#include "tools/secret_bytes.h"

namespace tobri {

struct KeyBlockBindingKeys {
  uint8_t encryption[MaxCipherKeyBytes];      // KBEK
  uint8_t authentication[MaxCipherKeyBytes];  // KBAK
  size_t key_bytes = 0;                       // each, the KBPK's length
  // Both keys are overwritten when they go.
  ~KeyBlockBindingKeys() {
    WipeBytes(encryption, sizeof encryption);
    WipeBytes(authentication, sizeof authentication);
  }
};

// The cipher of a version's key block: triple DES for A, B and C, AES for D; null for another.
const BlockCipher* KeyBlockCipher(char version);

// Whether the version binds by key variants (A, C) rather than by derivation (B, D).
bool UsesVariantBinding(char version);

// Fills keys from kbpk for the version. False, keys untouched, for an unknown version or a KBPK
// length the version's cipher does not take (16 or 24 bytes for TDEA, 16, 24 or 32 for AES).
bool DeriveKeyBlockBindingKeys(char version, std::span<const uint8_t> kbpk,
                               KeyBlockBindingKeys& keys);

}  // namespace tobri
