// Why an EMV key or cryptogram computation refused its input: one value per field that can be
// wrong, each with a sentence a user can act on.
#pragma once

namespace tobri {

enum class EmvProblem {
  kNone,
  kIssuerMasterKeyLength,      // not 16 bytes
  kIccMasterKeyLength,         // not 16 bytes
  kSessionKeyLength,           // not 16 bytes
  kPanNotDecimal,              // a character other than 0-9
  kPanTooShort,                // fewer than EmvMinPanDigits
  kPanTooLong,                 // more than EmvMaxPanDigits
  kPsnNotTwoDigits,            // not exactly two decimal digits
  kAtcLength,                  // not 2 bytes
  kUnpredictableNumberLength,  // not 4 bytes
  kDiversificationLength,      // R not 8 bytes
  kPaddingNotMac,              // neither ISO/IEC 9797-1 padding method 1 nor method 2
  kArqcLength,                 // not 8 bytes
  kArcLength,                  // not 2 bytes
  kCsuLength,                  // not 4 bytes
  kProprietaryDataTooLong,     // more than EmvMaxProprietaryDataBytes
};

// ISO/IEC 7812-1 account numbers run from 8 to 19 digits; EMV's tag 5A holds up to 19.
inline constexpr int EmvMinPanDigits = 8;
inline constexpr int EmvMaxPanDigits = 19;
// EMV Book 2 A1.4.2: the proprietary authentication data of ARPC method 2 is 0 to 8 bytes.
inline constexpr int EmvMaxProprietaryDataBytes = 8;

// A sentence naming the field and what it must be; empty for kNone.
const char* DescribeEmvProblem(EmvProblem problem);

}  // namespace tobri
