// The Visa PVV and the IBM 3624 offset method, each a single triple DES encipherment followed by
// a decimalisation.
#include "payments/pin_verification.h"

#include <utility>

#include "ciphers/block_cipher.h"
#include "payments/decimalise.h"
#include "payments/pin_block.h"
#include "tools/digits.h"
#include "tools/secret_bytes.h"

namespace tobri {
namespace {

// The TSP takes 11 PAN digits and leaves out the last one, the check digit, so a PAN needs at
// least 12. For 16 digits the substring below starts at 16 − 1 − 11 = 4 and ends before index 15.
constexpr size_t TspPanDigits = 11;
// A PVKI digit above this is refused as a bad character at position 1 of the PVKI, not as a wrong
// length.
constexpr size_t MaxPvki = 6;

// One 8-byte block enciphered under a two- or three-key triple DES key.
CardValueRefusal EncipherUnderKey(std::span<const uint8_t> key, const uint8_t in[8],
                                  std::vector<uint8_t>& out) {
  CipherSchedule schedule;
  // A key the cipher will not schedule is reported through CheckLength against the 16- and 24-byte
  // lengths; out is touched only once the key is taken.
  if (!TripleDesCipher.prepare_key(key.data(), key.size(), schedule)) {
    return CheckLength(CardInput::kKey, key.size(), 16, 24);
  }
  out.assign(8, 0);
  TripleDesCipher.encrypt(schedule, in, out.data(), 1);
  return {};
}

// The natural PIN of `digits` digits, from the checked table and validation data.
CardValueRefusal NaturalPin(std::span<const uint8_t> pvk, std::string_view table,
                            std::span<const uint8_t> validation_data, size_t digits,
                            Ibm3624Steps& steps) {
  // The table must be exactly 16 digits, so that every nibble 0 to F below indexes a decimal
  // digit.
  if (auto refusal = CheckDigits(CardInput::kDecimalisationTable, table, DecimalisationTableDigits,
                                 DecimalisationTableDigits)) {
    return refusal;
  }
  if (auto refusal = CheckLength(CardInput::kValidationData, validation_data.size(),
                                 ValidationDataBytes, ValidationDataBytes)) {
    return refusal;
  }
  if (auto refusal = EncipherUnderKey(pvk, validation_data.data(), steps.enciphered)) {
    return refusal;
  }
  steps.natural_pin.clear();
  // Digit i comes from byte i / 2, high nibble first, so 12 digits reach byte 5 of the 8. With a
  // first byte 3A and table 0123456789012345, digit 0 is table[3] = '3' and digit 1 is table[10] =
  // '0'.
  for (size_t i = 0; i < digits; ++i) {
    const uint8_t byte = steps.enciphered[i / 2];
    const size_t nibble = i % 2 == 0 ? byte >> 4 : byte & 0xF;
    steps.natural_pin.push_back(table[nibble]);
  }
  return {};
}

// a + sign * b, digit by digit, mod 10.
std::string AddDigits(std::string_view a, std::string_view b, int sign) {
  std::string sum;
  for (size_t i = 0; i < a.size(); ++i) {
    // Adding 10 keeps the sum non-negative before % when sign is −1: 1 − 7 + 10 = 4. b must be at
    // least as long as a; both callers pass strings of the same length.
    const int digit = ((a[i] - '0') + sign * (b[i] - '0') + 10) % 10;
    sum.push_back(static_cast<char>('0' + digit));
  }
  return sum;
}

}  // namespace

CardValueRefusal ComputeVisaPvv(std::span<const uint8_t> pvk, std::string_view pvki,
                                std::string_view pin, std::string_view pan, PvvSteps& steps) {
  if (auto refusal = CheckDigits(CardInput::kPan, pan, TspPanDigits + 1, MaxPanDigits)) {
    return refusal;
  }
  if (auto refusal = CheckDigits(CardInput::kPvki, pvki, 1, 1)) return refusal;
  // CheckDigits has already made pvki[0] a digit, so the subtraction gives 0 to 9.
  if (static_cast<size_t>(pvki[0] - '0') > MaxPvki) {
    CardValueRefusal refusal;
    refusal.fault = CardValueFault::kCharacter;
    refusal.input = CardInput::kPvki;
    refusal.position = 1;
    refusal.value = static_cast<unsigned char>(pvki[0]);
    return refusal;
  }
  if (auto refusal = CheckDigits(CardInput::kPin, pin, MinPinDigits, MaxPinDigits)) {
    return refusal;
  }
  // Results are built in a local and moved into steps only on success, so a refusal leaves steps
  // as it was.
  PvvSteps result;
  result.tsp = std::string(pan.substr(pan.size() - 1 - TspPanDigits, TspPanDigits));
  result.tsp += pvki;
  result.tsp += pin.substr(0, PvvDigits);
  const SecretBytes tsp = PackDigits(result.tsp);  // holds PIN digits
  if (auto refusal = EncipherUnderKey(pvk, tsp.data(), result.enciphered)) return refusal;
  result.pvv = DecimaliseDigitsFirst(result.enciphered, PvvDigits);
  steps = std::move(result);
  return {};
}

CardValueRefusal ComputeIbm3624Offset(std::span<const uint8_t> pvk, std::string_view table,
                                      std::span<const uint8_t> validation_data,
                                      std::string_view pin, Ibm3624Steps& steps) {
  if (auto refusal = CheckDigits(CardInput::kPin, pin, MinPinDigits, MaxPinDigits)) {
    return refusal;
  }
  Ibm3624Steps result;
  if (auto refusal = NaturalPin(pvk, table, validation_data, pin.size(), result)) return refusal;
  result.pin = pin;
  // With PIN 1234 and natural PIN 5678 each digit gives (d − n + 10) % 10, so the offset is 6666;
  // ComputeIbm3624Pin adds 5678 and 6666 back to 1234.
  result.offset = AddDigits(pin, result.natural_pin, -1);
  steps = std::move(result);
  return {};
}

CardValueRefusal ComputeIbm3624Pin(std::span<const uint8_t> pvk, std::string_view table,
                                   std::span<const uint8_t> validation_data,
                                   std::string_view offset, Ibm3624Steps& steps) {
  if (auto refusal = CheckDigits(CardInput::kOffset, offset, MinPinDigits, MaxPinDigits)) {
    return refusal;
  }
  Ibm3624Steps result;
  if (auto refusal = NaturalPin(pvk, table, validation_data, offset.size(), result)) {
    return refusal;
  }
  result.offset = offset;
  result.pin = AddDigits(result.natural_pin, offset, 1);
  steps = std::move(result);
  return {};
}

}  // namespace tobri
