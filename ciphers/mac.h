// Message authentication codes written once over the block-cipher interface: ISO/IEC 9797-1 MAC
// algorithm 1 (CBC-MAC), MAC algorithm 3 (the retail MAC of ANSI X9.19), and CMAC (NIST SP
// 800-38B, RFC 4493). Each writes the whole MAC, one cipher block; cutting it shorter is the
// caller's choice.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ciphers/block_cipher.h"
#include "ciphers/padding.h"

namespace tobri {

inline constexpr size_t RetailMacKeyBytes = 16;
inline constexpr size_t RetailMacBytes = 8;

// Padding method 1 is Padding::kZeros (empty data becomes one zero block), method 2 is
// Padding::kIso9797Method2; the MACs below take no other and return false for them.
bool IsMacPadding(Padding padding);

// MAC algorithm 1: CBC with a zero IV over the padded data under a prepared schedule; the MAC is
// the last ciphertext block, cipher.block_bytes bytes written to mac. data may be null when length
// is 0.
bool CbcMac(const BlockCipher& cipher, const CipherSchedule& schedule, Padding padding,
            const uint8_t* data, size_t length, uint8_t* mac);

// MAC algorithm 3 with single DES: key is K then K', 8 bytes each. CBC under K over the padded
// data, then the last block decrypted under K' and encrypted again under K. Keys are taken as
// given, parity bits ignored.
bool RetailMac(const uint8_t key[RetailMacKeyBytes], Padding padding, const uint8_t* data,
               size_t length, uint8_t mac[RetailMacBytes]);

// SP 800-38B subkeys K1 and K2 (section 6.1) of a cipher with 8- or 16-byte blocks; false for
// another block size.
bool CmacSubkeys(const BlockCipher& cipher, const CipherSchedule& schedule, uint8_t* k1,
                 uint8_t* k2);

// CMAC of data[0 .. length) (section 6.2), the full block written to mac; false for a block size
// other than 8 or 16 bytes.
bool Cmac(const BlockCipher& cipher, const CipherSchedule& schedule, const uint8_t* data,
          size_t length, uint8_t* mac);

}  // namespace tobri
