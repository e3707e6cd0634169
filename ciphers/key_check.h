// Key checks of payment and smart-card key management: the check value of a key (ANSI X9.24-1,
// PCI PIN, GlobalPlatform), the odd parity of DES key bytes (FIPS 46-3), and keys formed from
// components by exclusive-or. Each check value is a whole block; how many bytes to show is the
// caller's choice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ciphers/block_cipher.h"

namespace tobri {

enum class CheckValueMethod {
  kZeroBlock,  // encrypt one block of 00 bytes (DES and triple DES, classically 3 bytes shown)
  kCmac,       // CMAC of one whole block of 00 bytes (X9.24-1:2017 for AES, allowed for TDEA)
  kOnes,       // encrypt one block of 01 bytes (GlobalPlatform for AES)
};

// Writes cipher.block_bytes bytes of the check value of key to value. False, value untouched, for
// a key length the cipher does not take, or CMAC over a block size other than 8 or 16 bytes.
bool ComputeKeyCheckValue(const BlockCipher& cipher, const uint8_t* key, size_t key_bytes,
                          CheckValueMethod method, uint8_t* value);

// The check value as it is shown beside a key: the first `shown` bytes of its check value by
// `method`. Empty for what ComputeKeyCheckValue refuses, or a `shown` of 0 or over a block.
std::vector<uint8_t> KeyCheckValue(const BlockCipher& cipher, std::span<const uint8_t> key,
                                   CheckValueMethod method, size_t shown);

// The customary one (ANSI X9.24-1:2017, ANSI X9.143): for a cipher of 16-byte blocks (AES) 5
// bytes of the CMAC method; for DES and triple DES 3 bytes of the zero-block method.
std::vector<uint8_t> KeyCheckValue(const BlockCipher& cipher, std::span<const uint8_t> key);

// Whether byte has an odd number of 1 bits, as every byte of a DES key should.
bool HasOddParity(uint8_t byte);

// Writes the positions (counted from 0) of key's bytes with even parity to positions, which has
// room for key_bytes entries, in ascending order; returns how many. The key is only read.
size_t FindEvenParityBytes(const uint8_t* key, size_t key_bytes, size_t* positions);

// Sets each byte's low bit so that the byte has odd parity; the other seven bits stay.
void FixOddParity(uint8_t* key, size_t key_bytes);

inline constexpr size_t MinKeyComponents = 2;
inline constexpr size_t MaxKeyComponents = 3;

// key = the exclusive-or of two or three components of one length, that length written to key.
// False, key untouched, for another number of components, lengths that differ, or empty ones.
bool CombineKeyComponents(std::span<const std::span<const uint8_t>> components, uint8_t* key);

}  // namespace tobri
