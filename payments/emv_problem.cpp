/*
 * Turns each EmvProblem into a fixed sentence that names the wrong field and the size or form it
 * must have, so a caller can show the user why a key or cryptogram step refused its input.
 */
#include "payments/emv_problem.h"

namespace tobri {

// Every answer is a string literal, so the returned pointer stays valid for the whole program and
// the caller never frees it.
const char* DescribeEmvProblem(EmvProblem problem) {
  switch (problem) {
    case EmvProblem::kNone:
      return "";
    case EmvProblem::kIssuerMasterKeyLength:
      return "The issuer master key must be 16 bytes (32 hex digits): a double-length triple-DES "
             "key.";
    case EmvProblem::kIccMasterKeyLength:
      return "The ICC master key must be 16 bytes (32 hex digits): a double-length triple-DES key.";
    case EmvProblem::kSessionKeyLength:
      return "The session key must be 16 bytes (32 hex digits): a double-length triple-DES key.";
    case EmvProblem::kPanNotDecimal:
      return "The PAN must hold decimal digits only.";
    case EmvProblem::kPanTooShort:
      // The 8 and 19 in these two sentences repeat EmvMinPanDigits and EmvMaxPanDigits, so
      // changing those limits means changing this text too.
      return "The PAN is too short: an account number has at least 8 digits.";
    case EmvProblem::kPanTooLong:
      return "The PAN is too long: an account number has at most 19 digits.";
    case EmvProblem::kPsnNotTwoDigits:
      return "The PAN sequence number must be 2 decimal digits (00 when the card has none).";
    case EmvProblem::kAtcLength:
      return "The ATC must be 2 bytes (4 hex digits).";
    case EmvProblem::kUnpredictableNumberLength:
      return "The unpredictable number must be 4 bytes (8 hex digits).";
    case EmvProblem::kDiversificationLength:
      return "The diversification value R must be 8 bytes (16 hex digits).";
    case EmvProblem::kPaddingNotMac:
      return "The padding must be ISO/IEC 9797-1 method 1 (zeros) or method 2 (80 then zeros).";
    case EmvProblem::kArqcLength:
      return "The ARQC must be 8 bytes (16 hex digits).";
    case EmvProblem::kArcLength:
      return "The authorisation response code must be 2 bytes (4 hex digits).";
    case EmvProblem::kCsuLength:
      return "The card status update must be 4 bytes (8 hex digits).";
    case EmvProblem::kProprietaryDataTooLong:
      // The 8 here repeats EmvMaxProprietaryDataBytes.
      return "The proprietary authentication data may be at most 8 bytes (16 hex digits).";
  }
  // The switch has a case for each enumerator, so this line is reached only for a value cast from
  // an integer outside the enum.
  return "";
}

}  // namespace tobri
