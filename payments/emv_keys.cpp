// EMV Book 2 Annex A1.4 (ICC master keys) and A1.3 (common session key derivation), step by step.
// Both derive a double-length key the same way: encipher one block and its variant under the
// parent key, join the halves and give each byte odd parity.
#include "payments/emv_keys.h"

#include <algorithm>
#include <cstring>

#include "ciphers/bytes.h"
#include "ciphers/key_check.h"
#include "ciphers/triple_des.h"
#include "hash/sha1.h"
#include "tools/digits.h"

namespace tobri {

namespace {

bool AllDecimal(std::string_view digits) {
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

EmvProblem CheckMasterKeyInput(std::span<const uint8_t> imk, std::string_view pan,
                               std::string_view psn) {
  if (imk.size() != EmvKeyBytes) return EmvProblem::kIssuerMasterKeyLength;
  if (!AllDecimal(pan)) return EmvProblem::kPanNotDecimal;
  if (pan.size() < EmvMinPanDigits) return EmvProblem::kPanTooShort;
  if (pan.size() > EmvMaxPanDigits) return EmvProblem::kPanTooLong;
  if (psn.size() != 2 || !AllDecimal(psn)) return EmvProblem::kPsnNotTwoDigits;
  return EmvProblem::kNone;
}

// Option A's Y: the rightmost 16 digits, zeros in front of fewer.
std::string RightmostSixteen(std::string_view digits) {
  if (digits.size() >= 16) return std::string(digits.substr(digits.size() - 16));
  return std::string(16 - digits.size(), '0') + std::string(digits);
}

// Option B's decimalisation: the hash's hex digits 0-9 left to right, then, if fewer than 16,
// its digits A-F left to right with 10 taken off each; the first 16.
std::string DecimaliseHash(std::span<const uint8_t> hash) {
  std::string nibbles;
  for (uint8_t byte : hash) {
    nibbles += static_cast<char>(byte >> 4);
    nibbles += static_cast<char>(byte & 0x0F);
  }
  std::string digits;
  for (char n : nibbles)
    if (n < 10) digits += static_cast<char>('0' + n);
  for (char n : nibbles)
    if (n >= 10) digits += static_cast<char>('0' + n - 10);
  return digits.substr(0, 16);
}

// Z_L = TDES(key, left_in), Z_R = TDES(key, right_in), key = Z_L || Z_R with odd parity.
void DeriveDoubleLengthKey(std::span<const uint8_t> parent, const EmvBlock& left_in,
                           const EmvBlock& right_in, EmvKey& z_left, EmvKey& z_right, EmvKey& key) {
  TripleDesSchedule schedule;
  TripleDesPrepareKey(parent.data(), parent.size(), schedule);
  TripleDesEncryptBlocks(schedule, left_in.data(), z_left.data(), 1);
  TripleDesEncryptBlocks(schedule, right_in.data(), z_right.data(), 1);
  std::copy(z_left.begin(), z_left.end(), key.begin());
  std::copy(z_right.begin(), z_right.end(), key.begin() + EmvBlockBytes);
  FixOddParity(key.data(), key.size());
}

}  // namespace

MasterKeyDerivation DeriveIccMasterKey(std::span<const uint8_t> issuer_master_key,
                                       std::string_view pan, std::string_view psn,
                                       MasterKeyOption option) {
  MasterKeyDerivation d;
  d.problem = CheckMasterKeyInput(issuer_master_key, pan, psn);
  if (d.problem != EmvProblem::kNone) return d;
  d.pan_and_psn = std::string(pan) + std::string(psn);
  d.option_used =
      option == MasterKeyOption::kB && pan.size() > 16 ? MasterKeyOption::kB : MasterKeyOption::kA;
  std::string y_digits;
  if (d.option_used == MasterKeyOption::kB) {
    d.hashed_digits = PackDigits(d.pan_and_psn);
    d.hash.resize(Sha1DigestBytes);
    Sha1Digest(d.hashed_digits.data(), static_cast<uint32_t>(d.hashed_digits.size()),
               d.hash.data());
    d.decimalised = DecimaliseHash(d.hash);
    y_digits = d.decimalised;
  } else {
    y_digits = RightmostSixteen(d.pan_and_psn);
  }
  const std::vector<uint8_t> y = PackDigits(y_digits);
  std::copy(y.begin(), y.end(), d.y.begin());
  const EmvBlock ones = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  XorBytes(d.y.data(), ones.data(), d.y_inverted.data(), EmvBlockBytes);
  DeriveDoubleLengthKey(issuer_master_key, d.y, d.y_inverted, d.z_left, d.z_right, d.master_key);
  return d;
}

namespace {

EmvProblem BuildDiversification(const SessionKeyInput& input, EmvBlock& r) {
  r.fill(0);
  switch (input.method) {
    case SessionKeyMethod::kGivenR:
      if (input.r.size() != EmvBlockBytes) return EmvProblem::kDiversificationLength;
      std::copy(input.r.begin(), input.r.end(), r.begin());
      return EmvProblem::kNone;
    case SessionKeyMethod::kMastercard:
      if (input.atc.size() != EmvAtcBytes) return EmvProblem::kAtcLength;
      if (input.unpredictable_number.size() != EmvUnpredictableNumberBytes)
        return EmvProblem::kUnpredictableNumberLength;
      std::copy(input.unpredictable_number.begin(), input.unpredictable_number.end(),
                r.begin() + 4);
      break;
    case SessionKeyMethod::kCommon:
      if (input.atc.size() != EmvAtcBytes) return EmvProblem::kAtcLength;
      break;
  }
  std::copy(input.atc.begin(), input.atc.end(), r.begin());
  return EmvProblem::kNone;
}

}  // namespace

SessionKeyDerivation DeriveSessionKey(std::span<const uint8_t> icc_master_key,
                                      const SessionKeyInput& input) {
  SessionKeyDerivation d;
  if (icc_master_key.size() != EmvKeyBytes) {
    d.problem = EmvProblem::kIccMasterKeyLength;
    return d;
  }
  d.problem = BuildDiversification(input, d.r);
  if (d.problem != EmvProblem::kNone) return d;
  // A1.3.1: the third byte of R is replaced by F0 for the left half and 0F for the right.
  d.f1 = d.r;
  d.f1[2] = 0xF0;
  d.f2 = d.r;
  d.f2[2] = 0x0F;
  DeriveDoubleLengthKey(icc_master_key, d.f1, d.f2, d.z_left, d.z_right, d.session_key);
  return d;
}

}  // namespace tobri
