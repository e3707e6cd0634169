// PIN verification values: the Visa PIN Verification Value (PVV) and the IBM 3624 PIN offset, as
// the HSM manuals describe them (IBM CCA Basic Services, Visa PIN verification). Digits travel as
// text; keys and validation data as bytes. Each function gives back its intermediate values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "payments/card_value_refusal.h"

namespace tobri {

inline constexpr size_t PvvDigits = 4;
inline constexpr size_t DecimalisationTableDigits = 16;
inline constexpr size_t ValidationDataBytes = 8;

struct PvvSteps {
  std::string tsp;                  // the Transformed Security Parameter, 16 decimal digits
  std::vector<uint8_t> enciphered;  // the TSP enciphered under the PVK
  std::string pvv;
};

// TSP = the 11 rightmost PAN digits before the check digit, the PVKI, the 4 leftmost PIN digits;
// enciphered under the PVK (triple DES, 16 or 24 bytes) and decimalised digits first
// (decimalise.h). The PAN has 12 to 19 digits, the PIN 4 to 12, the PVKI is one digit 0 to 6.
CardValueRefusal ComputeVisaPvv(std::span<const uint8_t> pvk, std::string_view pvki,
                                std::string_view pin, std::string_view pan, PvvSteps& steps);

struct Ibm3624Steps {
  std::vector<uint8_t> enciphered;  // the validation data enciphered under the PVK
  std::string natural_pin;          // its first N hex digits through the decimalisation table
  std::string offset;
  std::string pin;
};

// The natural PIN of N digits: the validation data (8 bytes, already padded as the issuer sets
// it) enciphered under the PVK, its first N hex digits each replaced by the table's digit at that
// position (table: 16 decimal digits, for hex 0 to F). The offset is the customer PIN less the
// natural PIN digit by digit mod 10; the PIN is the natural PIN plus the offset, digit by digit
// mod 10. N is the length of the PIN or offset given, 4 to 12.
CardValueRefusal ComputeIbm3624Offset(std::span<const uint8_t> pvk, std::string_view table,
                                      std::span<const uint8_t> validation_data,
                                      std::string_view pin, Ibm3624Steps& steps);
CardValueRefusal ComputeIbm3624Pin(std::span<const uint8_t> pvk, std::string_view table,
                                   std::span<const uint8_t> validation_data,
                                   std::string_view offset, Ibm3624Steps& steps);

}  // namespace tobri
