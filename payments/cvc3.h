// Mastercard's dynamic CVC3 (contactless magnetic-stripe mode): the card's IVCVC3 is the 2
// rightmost bytes of ISO/IEC 9797-1 MAC algorithm 3 (padding method 2) under its ICC key (KDCVC3)
// over the track template; at each transaction the CVC3 is the 2 rightmost bytes of
// TDES(KDCVC3, IVCVC3 || UN || ATC), which the card returns in 9F60 (track 1) or 9F61 (track 2)
// and the reader writes into the track as decimal digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "payments/emv_problem.h"
#include "tools/secret_bytes.h"

namespace tobri {

inline constexpr size_t Cvc3Bytes = 2;
inline constexpr size_t Cvc3Digits = 5;

struct Cvc3Input {
  // The ICC key as typed (16 bytes); empty, it is derived from imk, pan and psn by EMV option A.
  std::span<const uint8_t> icc_key;
  std::span<const uint8_t> imk;  // IMK-CVC3, 16 bytes
  std::string_view pan;          // 8 to 19 digits
  std::string_view psn;          // 2 digits
  int track = 2;                 // 1 or 2
  std::string_view track_data;   // the track as personalised, without sentinels
  std::span<const uint8_t> atc;  // 2 bytes (9F36)
  std::span<const uint8_t> un;   // 4 bytes, the unpredictable number
};

struct Cvc3Result {
  SecretBytes icc_key;                  // the key used, typed or derived (odd parity)
  std::vector<uint8_t> track_template;  // the bytes the IVCVC3 MAC runs over
  std::vector<uint8_t> ivcvc3;          // 2 bytes
  std::vector<uint8_t> cvc3_binary;     // 2 bytes
  std::string cvc3;                     // 5 decimal digits, 00000 to 65535
};

enum class Cvc3Fault {
  kNone,
  kIccKeyLength,     // given: the typed key's length in bytes
  kMasterKey,        // problem: what the EMV master key derivation refused
  kTrack,            // given: the track number, not 1 or 2
  kTrackEmpty,       // no track data
  kTrack1Character,  // position (from 1), value: a character outside printable ASCII
  kTrack2Character,  // position, value: neither a digit, D, = nor a final F
  kTrack2Separator,  // given: how many separators (D or =) there are, not 1
  kAtcLength,        // given: bytes
  kUnLength,         // given: bytes
};

struct Cvc3Refusal {
  Cvc3Fault fault = Cvc3Fault::kNone;
  EmvProblem problem = EmvProblem::kNone;
  size_t given = 0;
  size_t position = 0;
  unsigned value = 0;

  explicit operator bool() const { return fault != Cvc3Fault::kNone; }
};

std::string DescribeCvc3Refusal(const Cvc3Refusal& refusal);

// The track template: track 1's characters as ASCII bytes, every one counting; track 2's digits
// with D for the separator (= is read as D), two to a byte, one F after an odd count.
Cvc3Refusal Cvc3TrackTemplate(int track, std::string_view track_data,
                              std::vector<uint8_t>& track_template);

Cvc3Refusal ComputeCvc3(const Cvc3Input& input, Cvc3Result& result);

}  // namespace tobri
