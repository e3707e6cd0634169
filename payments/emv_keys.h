// EMV key derivation with double-length triple DES, EMV Book 2 Annex A1: the ICC master key from
// the issuer master key, the PAN and the PAN sequence number (A1.4.1 option A, A1.4.2 option B),
// and the session key from the ICC master key and a diversification value R (A1.3, the common
// session key derivation). Every step's value is returned, so that a cryptogram that does not
// match can be followed back to the step where it went wrong.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "payments/emv_problem.h"
#include "tools/secret_bytes.h"

namespace tobri {

inline constexpr size_t EmvKeyBytes = 16;   // double-length triple DES, K1 || K2
inline constexpr size_t EmvBlockBytes = 8;  // the DES block
inline constexpr size_t EmvAtcBytes = 2;
inline constexpr size_t EmvUnpredictableNumberBytes = 4;

using EmvKey = SecretBytes;  // EmvKeyBytes, and its halves EmvBlockBytes each
using EmvBlock = std::array<uint8_t, EmvBlockBytes>;

enum class MasterKeyOption { kA, kB };

struct MasterKeyDerivation {
  EmvProblem problem = EmvProblem::kNone;  // when not kNone, nothing below is filled
  // Option B is for PANs over 16 digits; a shorter PAN is derived by option A, as A1.4.2 says.
  MasterKeyOption option_used = MasterKeyOption::kA;
  std::string pan_and_psn;  // the PAN's digits then the PSN's
  // Option B only: the digits packed two a byte (a 0 nibble in front when their number is odd),
  // their SHA-1 hash, and the 16 decimal digits taken from it.
  std::vector<uint8_t> hashed_digits;
  std::vector<uint8_t> hash;
  std::string decimalised;
  EmvBlock y{};           // option A: the rightmost 16 digits of pan_and_psn, zeros in front;
                          // option B: the decimalised digits; packed two a byte
  EmvBlock y_inverted{};  // Y XOR FF..FF
  EmvKey z_left = EmvKey(EmvBlockBytes);    // TDES(IMK, Y), before parity
  EmvKey z_right = EmvKey(EmvBlockBytes);   // TDES(IMK, Y XOR FF..FF), before parity
  EmvKey master_key = EmvKey(EmvKeyBytes);  // Z_L || Z_R, each byte given odd parity
};

// issuer_master_key is 16 bytes; pan 8 to 19 decimal digits; psn 2 decimal digits.
MasterKeyDerivation DeriveIccMasterKey(std::span<const uint8_t> issuer_master_key,
                                       std::string_view pan, std::string_view psn,
                                       MasterKeyOption option);

enum class SessionKeyMethod {
  kCommon,      // R = ATC || 00 00 00 00 00 00
  kMastercard,  // R = ATC || 00 00 || UN
  kGivenR,      // R as given, 8 bytes
};

// The fields each method reads; the others are not looked at.
struct SessionKeyInput {
  SessionKeyMethod method = SessionKeyMethod::kCommon;
  std::span<const uint8_t> atc;                   // kCommon, kMastercard: 2 bytes
  std::span<const uint8_t> unpredictable_number;  // kMastercard: 4 bytes
  std::span<const uint8_t> r;                     // kGivenR: 8 bytes
};

struct SessionKeyDerivation {
  EmvProblem problem = EmvProblem::kNone;  // when not kNone, nothing below is filled
  EmvBlock r{};
  EmvBlock f1{};                             // R0 R1 F0 R3 .. R7
  EmvBlock f2{};                             // R0 R1 0F R3 .. R7
  EmvKey z_left = EmvKey(EmvBlockBytes);     // TDES(MK, F1), before parity
  EmvKey z_right = EmvKey(EmvBlockBytes);    // TDES(MK, F2), before parity
  EmvKey session_key = EmvKey(EmvKeyBytes);  // Z_L || Z_R, each byte given odd parity
};

// icc_master_key is 16 bytes.
SessionKeyDerivation DeriveSessionKey(std::span<const uint8_t> icc_master_key,
                                      const SessionKeyInput& input);

}  // namespace tobri
