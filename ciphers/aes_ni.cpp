// AES on the AES instructions. AESENC is one whole round of FIPS 197's cipher (ShiftRows,
// SubBytes, MixColumns, AddRoundKey) and AESENCLAST the last one, without MixColumns. AESDEC is a
// round of the equivalent inverse cipher of section 5.3.5 (InvShiftRows, InvSubBytes,
// InvMixColumns, AddRoundKey), so it takes the round keys with InvMixColumns already applied, in
// the order decryption uses them: exactly the table engine's decryption schedule. That schedule
// holds each word big-endian (row 0 in the top byte) where the instructions want the state's
// bytes in FIPS order, so each round key is loaded with the bytes of its four words reversed.
#include "ciphers/aes_ni.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tobri {

#if defined(__x86_64__)

namespace {

// Only these functions use the instructions; the rest of the program keeps the default set.
#define TOBRI_AES_NI __attribute__((target("aes,ssse3")))

using RoundKeys = __m128i[AesMaxRounds + 1];

TOBRI_AES_NI void LoadRoundKeys(const uint32_t* words, int rounds, RoundKeys keys) {
  const __m128i reverse_words = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
  for (int round = 0; round <= rounds; ++round) {
    const __m128i key = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 4 * round));
    keys[round] = _mm_shuffle_epi8(key, reverse_words);
  }
}

__m128i LoadBlock(const uint8_t* in) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
}

void StoreBlock(__m128i block, uint8_t* out) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
}

}  // namespace

bool AesNiAvailable() {
  // __builtin_cpu_init first: a static object's constructor may encrypt before the run-time
  // library's own constructor has read the processor's features.
  static const bool available = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("aes") && __builtin_cpu_supports("ssse3");
  }();
  return available;
}

TOBRI_AES_NI void AesNiEncryptBlocks(const AesTtSchedule& schedule, const uint8_t* in, uint8_t* out,
                                     size_t blocks) {
  const int rounds = schedule.rounds;
  RoundKeys keys;
  LoadRoundKeys(schedule.encrypt, rounds, keys);
  for (size_t b = 0; b < blocks; ++b, in += 16, out += 16) {
    __m128i state = _mm_xor_si128(LoadBlock(in), keys[0]);
    for (int round = 1; round < rounds; ++round) state = _mm_aesenc_si128(state, keys[round]);
    StoreBlock(_mm_aesenclast_si128(state, keys[rounds]), out);
  }
}

TOBRI_AES_NI void AesNiDecryptBlocks(const AesTtSchedule& schedule, const uint8_t* in, uint8_t* out,
                                     size_t blocks) {
  const int rounds = schedule.rounds;
  RoundKeys keys;
  LoadRoundKeys(schedule.decrypt, rounds, keys);
  for (size_t b = 0; b < blocks; ++b, in += 16, out += 16) {
    __m128i state = _mm_xor_si128(LoadBlock(in), keys[0]);
    for (int round = 1; round < rounds; ++round) state = _mm_aesdec_si128(state, keys[round]);
    StoreBlock(_mm_aesdeclast_si128(state, keys[rounds]), out);
  }
}

#else  // not x86-64: no such instructions

bool AesNiAvailable() {
  return false;
}

void AesNiEncryptBlocks(const AesTtSchedule& schedule, const uint8_t* in, uint8_t* out,
                        size_t blocks) {
  AesTtEncryptBlocks(schedule, in, out, blocks);
}

void AesNiDecryptBlocks(const AesTtSchedule& schedule, const uint8_t* in, uint8_t* out,
                        size_t blocks) {
  AesTtDecryptBlocks(schedule, in, out, blocks);
}

#endif

}  // namespace tobri
