// EMV application cryptograms with double-length triple-DES session keys, EMV Book 2 sections 8.1
// and 8.2 and Annex A1.2: the ARQC, TC and AAC are ISO/IEC 9797-1 MAC algorithm 3 over the
// transaction data; the issuer answers with an ARPC by method 1 or method 2. Every step's value is
// returned alongside the result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ciphers/padding.h"
#include "payments/emv_keys.h"
#include "payments/emv_problem.h"

namespace tobri {

inline constexpr size_t EmvArcBytes = 2;
inline constexpr size_t EmvCsuBytes = 4;
inline constexpr size_t EmvArpcMethod2Bytes = 4;

struct CryptogramComputation {
  EmvProblem problem = EmvProblem::kNone;  // when not kNone, nothing below is filled
  std::vector<uint8_t> padded_data;        // the data with its padding, whole blocks
  EmvBlock cryptogram{};
};

// MAC algorithm 3 under session_key (16 bytes: K then K') over data, padded by
// Padding::kZeros (method 1) or Padding::kIso9797Method2 (method 2); any other padding is refused.
CryptogramComputation ComputeApplicationCryptogram(std::span<const uint8_t> session_key,
                                                   Padding padding, std::span<const uint8_t> data);

struct ArpcComputation {
  EmvProblem problem = EmvProblem::kNone;  // when not kNone, nothing below is filled
  // Method 1: ARQC XOR (ARC || 00 .. 00), the block enciphered. Method 2: ARQC || CSU ||
  // proprietary data with its padding (method 2), the data the MAC runs over.
  std::vector<uint8_t> input;
  std::vector<uint8_t> arpc;  // 8 bytes (method 1) or 4 (method 2)
};

// Method 1: TDES(key, ARQC XOR (ARC || 00 00 00 00 00 00)); key 16 bytes, arqc 8, arc 2.
ArpcComputation ComputeArpcMethod1(std::span<const uint8_t> key, std::span<const uint8_t> arqc,
                                   std::span<const uint8_t> arc);

// Method 2: the first 4 bytes of MAC algorithm 3, padding method 2, over ARQC || CSU ||
// proprietary authentication data; key 16 bytes, arqc 8, csu 4, proprietary data 0 to 8.
ArpcComputation ComputeArpcMethod2(std::span<const uint8_t> key, std::span<const uint8_t> arqc,
                                   std::span<const uint8_t> csu,
                                   std::span<const uint8_t> proprietary_data);

}  // namespace tobri
