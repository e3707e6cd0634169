// Which way was this ARQC computed? Every combination EMV Book 2 leaves to the issuer is tried
// against the card's ARQC: ICC master key option (a, b) x session key method (common; mastercard,
// when an unpredictable number is given) x padding (ISO/IEC 9797-1 method 1, 2).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "payments/emv_problem.h"

namespace tobri {

struct ArqcSearchInput {
  std::span<const uint8_t> imk;  // 16 bytes
  std::string_view pan;
  std::string_view psn;
  std::span<const uint8_t> atc;                   // 2 bytes
  std::span<const uint8_t> unpredictable_number;  // 4 bytes, or empty: no mastercard method
  std::span<const uint8_t> data;
  std::span<const uint8_t> card_arqc;  // 8 bytes
};

struct ArqcSearch {
  EmvProblem problem = EmvProblem::kNone;  // when not kNone, nothing below is filled
  // One line per combination that gives card_arqc, as the command line writes its choices:
  // "b common 2". Option b on a PAN of 16 digits or fewer derives as option a and is listed too.
  std::vector<std::string> matches;
  size_t tried = 0;  // 8 with an unpredictable number, 4 without
};

// Every comparison in constant time; every combination is computed whatever the earlier ones gave.
ArqcSearch FindArqc(const ArqcSearchInput& input);

}  // namespace tobri
