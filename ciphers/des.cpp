// Data Encryption Standard, FIPS 46-3, on bit arrays: the engine of the DES page, written to be
// read beside the standard. Every permutation is a table look-up on bit arrays held one bit per
// byte: output element i is input element t[i] (tables in des_tables.h).
#include "ciphers/des.h"

#include <algorithm>
#include <array>

#include "ciphers/bytes.h"
#include "ciphers/des_tables.h"

namespace tobri {
namespace {

using namespace des_tables;

constexpr int BlockBits = 64;
constexpr int KeyHalfBits = 28;

// Bits of the eight bytes, most significant bit of byte 0 first.
void UnpackBits(const uint8_t bytes[8], uint8_t bits[BlockBits]) {
  for (int i = 0; i < BlockBits; ++i) bits[i] = (bytes[i / 8] >> (7 - i % 8)) & 1;
}

void PackBits(const uint8_t bits[BlockBits], uint8_t bytes[8]) {
  for (int i = 0; i < 8; ++i) bytes[i] = 0;
  for (int i = 0; i < BlockBits; ++i)
    bytes[i / 8] = static_cast<uint8_t>(bytes[i / 8] | bits[i] << (7 - i % 8));
}

void WordsToBytes(const uint32_t words[2], uint8_t bytes[8]) {
  StoreBigEndian32(words[0], bytes);
  StoreBigEndian32(words[1], bytes + 4);
}

void BytesToWords(const uint8_t bytes[8], uint32_t words[2]) {
  words[0] = LoadBigEndian32(bytes);
  words[1] = LoadBigEndian32(bytes + 4);
}

template <size_t N>
void Permute(const std::array<uint8_t, N>& table, const uint8_t* in, uint8_t* out) {
  for (size_t i = 0; i < N; ++i) out[i] = in[table[i]];
}

// Element 0 moves to the end; by two positions, elements 0 and 1 go to the end in that order.
void RotateLeft(uint8_t half[KeyHalfBits], int positions) {
  for (int step = 0; step < positions; ++step) {
    const uint8_t first = half[0];
    for (int i = 0; i + 1 < KeyHalfBits; ++i) half[i] = half[i + 1];
    half[KeyHalfBits - 1] = first;
  }
}

// Eight groups of six bits through S1..S8: row b0 b5, column b1 b2 b3 b4, four bits out each.
void Substitute(const uint8_t in[DesSubkeyBits], uint8_t out[DesHalfBits]) {
  for (int s = 0; s < 8; ++s) {
    const uint8_t* b = in + 6 * s;
    const int row = 2 * b[0] + b[5];
    const int column = 8 * b[1] + 4 * b[2] + 2 * b[3] + b[4];
    const uint8_t value = SBoxes[s][16 * row + column];
    for (int j = 0; j < 4; ++j) out[4 * s + j] = (value >> (3 - j)) & 1;
  }
}

// The cipher function f(R, K).
void CipherFunction(const uint8_t right[DesHalfBits], const uint8_t subkey[DesSubkeyBits],
                    uint8_t f[DesHalfBits]) {
  uint8_t expanded[DesSubkeyBits];
  Permute(Expansion, right, expanded);
  for (int i = 0; i < DesSubkeyBits; ++i) expanded[i] ^= subkey[i];
  uint8_t substituted[DesHalfBits];
  Substitute(expanded, substituted);
  Permute(Permutation, substituted, f);
}

// IP, the 16 rounds with the subkeys in the order given, the halves swapped back, IP^-1.
void CryptWithSubkeys(const uint8_t in[8], uint8_t out[8],
                      const uint8_t subkeys[DesRounds][DesSubkeyBits], bool reverse) {
  uint8_t bits[BlockBits];
  uint8_t permuted[BlockBits];
  UnpackBits(in, bits);
  Permute(InitialPermutation, bits, permuted);
  uint8_t* left = permuted;
  uint8_t* right = permuted + DesHalfBits;
  for (int round = 0; round < DesRounds; ++round) {
    DesRound(left, right, subkeys[reverse ? DesRounds - 1 - round : round]);
  }
  std::copy(right, right + DesHalfBits, bits);
  std::copy(left, left + DesHalfBits, bits + DesHalfBits);
  Permute(FinalPermutation, bits, permuted);
  PackBits(permuted, out);
}

void CryptBlocks(const DesSchedule& schedule, const uint8_t* in, uint8_t* out, size_t blocks,
                 bool reverse) {
  for (size_t i = 0; i < blocks; ++i) {
    CryptWithSubkeys(in + DesBlockBytes * i, out + DesBlockBytes * i, schedule.subkeys, reverse);
  }
}

// The one-block entry points: words to bytes, a fresh schedule, one block, bytes to words.
void CryptWordBlock(uint32_t block[2], const uint32_t key[2], bool reverse) {
  uint8_t key_bytes[DesKeyBytes];
  uint8_t bytes[DesBlockBytes];
  WordsToBytes(key, key_bytes);
  WordsToBytes(block, bytes);
  DesSchedule schedule;
  DesPrepareKey(key_bytes, schedule);
  CryptBlocks(schedule, bytes, bytes, 1, reverse);
  BytesToWords(bytes, block);
}

}  // namespace

void DesKeySchedule(const uint32_t key[2], uint8_t subkeys[DesRounds][DesSubkeyBits]) {
  uint8_t key_bytes[DesKeyBytes];
  WordsToBytes(key, key_bytes);
  DesSchedule schedule;
  DesPrepareKey(key_bytes, schedule);
  std::copy(&schedule.subkeys[0][0], &schedule.subkeys[0][0] + DesRounds * DesSubkeyBits,
            &subkeys[0][0]);
}

void DesPrepareKey(const uint8_t key[DesKeyBytes], DesSchedule& schedule) {
  uint8_t bits[BlockBits];
  UnpackBits(key, bits);
  uint8_t cd[2 * KeyHalfBits];
  Permute(PermutedChoice1, bits, cd);
  for (int round = 0; round < DesRounds; ++round) {
    RotateLeft(cd, KeyShifts[round]);
    RotateLeft(cd + KeyHalfBits, KeyShifts[round]);
    Permute(PermutedChoice2, cd, schedule.subkeys[round]);
  }
}

void DesRound(uint8_t left[DesHalfBits], uint8_t right[DesHalfBits],
              const uint8_t subkey[DesSubkeyBits]) {
  uint8_t f[DesHalfBits];
  CipherFunction(right, subkey, f);
  for (int i = 0; i < DesHalfBits; ++i) {
    const uint8_t new_right = left[i] ^ f[i];
    left[i] = right[i];
    right[i] = new_right;
  }
}

void DesEncryptBlocks(const DesSchedule& schedule, const uint8_t* in, uint8_t* out, size_t blocks) {
  CryptBlocks(schedule, in, out, blocks, false);
}

// The same rounds with the subkeys in the order 16, 15, ..., 1.
void DesDecryptBlocks(const DesSchedule& schedule, const uint8_t* in, uint8_t* out, size_t blocks) {
  CryptBlocks(schedule, in, out, blocks, true);
}

void DesEncryptBlock(uint32_t block[2], const uint32_t key[2]) {
  CryptWordBlock(block, key, false);
}

void DesDecryptBlock(uint32_t block[2], const uint32_t key[2]) {
  CryptWordBlock(block, key, true);
}

void DesCryptBlock(uint32_t block[2], const uint32_t key[2], CipherDirection direction) {
  if (direction == kEncrypt) {
    DesEncryptBlock(block, key);
  } else if (direction == kDecrypt) {
    DesDecryptBlock(block, key);
  }
}

}  // namespace tobri
