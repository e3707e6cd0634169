// Key blocks of ASC X9 TR-31:2018, ANSI X9.143 and ISO 20038, versions A, B, C and D: a key
// wrapped under a key block protection key (KBPK) together with its clear header, which the MAC
// binds to it. A block is read only after it authenticates: a block that does not never yields a
// key.
//   block = header || hex(encrypted key data) || hex(MAC), the hex in upper case
//   clear key data = key length in bits (2 bytes, big-endian) || key || padding
//   A, C: CBC under the KBEK with the header's first 8 bytes as IV; MAC = leftmost 4 bytes of the
//         TDEA CBC-MAC under the KBAK over header || encrypted key data.
//   B, D: MAC = CMAC under the KBAK over header || clear key data (8 bytes TDEA, 16 bytes AES);
//         CBC under the KBEK with the MAC as IV.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "payments/key_block_header.h"
#include "tools/secret_bytes.h"

namespace tobri {

// The MAC's length in bytes for a version: 4 for A and C, 8 for B, 16 for D; 0 for another.
size_t KeyBlockMacBytes(char version);

struct UnwrappedKeyBlock {
  KeyBlockProblem problem;
  KeyBlockHeader header;  // filled only once the block has authenticated
  SecretBytes key;        // empty unless problem.fault is kNone
};

// Checks the block's form (its length field against its length, its characters, whole cipher
// blocks), the KBPK's length, then the MAC, compared in constant time; only then the key length
// field, and the key is returned. Accepts keys padded to their own length and keys padded to the
// algorithm's longest (X9.143 key length obfuscation).
UnwrappedKeyBlock UnwrapKeyBlock(std::string_view block, std::span<const uint8_t> kbpk);

// The number of random padding bytes a key of key_bytes needs in a block of this version: to the
// next whole cipher block, or with obfuscate_length as if the key had the longest length of its
// algorithm ('T' 24 bytes, 'A' 32, 'D' 8; other algorithms have none and pad to the block).
size_t KeyBlockPaddingBytes(char version, char algorithm, size_t key_bytes, bool obfuscate_length);

struct WrappedKeyBlock {
  KeyBlockProblem problem;
  std::string block;  // empty unless problem.fault is kNone
};

// Wraps key under kbpk behind header: the header's own characters, its optional blocks
// included, whose length digits (bytes 1-4) are replaced with the block's length, whatever they
// hold. random_padding holds at least KeyBlockPaddingBytes of random bytes (the caller draws them,
// RAND_bytes); the first of them are used.
WrappedKeyBlock WrapKeyBlock(std::string_view header, std::span<const uint8_t> key,
                             std::span<const uint8_t> kbpk, std::span<const uint8_t> random_padding,
                             bool obfuscate_length);

// The check value shown beside an unwrapped key of the header's algorithm: the legacy one for
// 'T' (TDEA) and 'D' (DEA), 3 bytes of a zero block encrypted; for 'A' (AES) 5 bytes of the CMAC
// of a zero block. Empty for other algorithms, or a key length the cipher does not take.
std::vector<uint8_t> KeyBlockCheckValue(char algorithm, std::span<const uint8_t> key);

// How KeyBlockCheckValue computes for an algorithm, in words for the window ("3 bytes of a zero
// block encrypted"); empty where it gives none.
std::string_view KeyBlockCheckValueMethod(char algorithm);

// The algorithm of a version's KBPK, as the header writes algorithms: 'A' (AES) for D, 'T' (TDEA)
// for A, B and C; 0 for another version. Its check value is KeyBlockCheckValue of that algorithm.
char KbpkAlgorithm(char version);

}  // namespace tobri
