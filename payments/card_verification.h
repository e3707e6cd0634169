// Card verification values by the Visa CVV method (also Mastercard's CVC): CVV on the magnetic
// stripe, CVV2 printed on the card (service code 000) and iCVV on the chip's track 2 image
// (service code 999).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "payments/card_value_refusal.h"

namespace tobri {

inline constexpr size_t CvvDigits = 3;
inline constexpr size_t CvkBytes = 16;  // CVK A || CVK B
inline constexpr size_t ExpiryDigits = 4;
inline constexpr size_t ServiceCodeDigits = 3;

enum class CvvKind { kCvv, kCvv2, kIcvv };

// The service code each kind is computed with: the card's own for CVV, 000 for CVV2, 999 for iCVV.
std::string_view CvvServiceCode(CvvKind kind, std::string_view card_service_code);

struct CvvSteps {
  std::vector<uint8_t> data;        // PAN || expiry || service code, zeros to 32 digits (16 bytes)
  std::vector<uint8_t> enciphered;  // the two-block result before decimalisation
  std::string cvv;
};

// data's first 8 bytes enciphered under CVK A (DES), XORed with its second 8 bytes, the sum
// enciphered under CVK A || CVK B (two-key triple DES), decimalised digits first; the first three
// digits. PAN 1 to 19 digits; expiry 4 digits as the issuer writes it (YYMM or MMYY, taken as
// given); service code 3 digits.
CardValueRefusal ComputeCvv(std::span<const uint8_t> cvk, std::string_view pan,
                            std::string_view expiry, std::string_view service_code,
                            CvvSteps& steps);

}  // namespace tobri
