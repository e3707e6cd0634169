// The CVV method: one DES step under key A, an exclusive-or with the second half of the data, and
// a triple DES step under both keys, then the digits-first decimalisation.
#include "payments/card_verification.h"

#include <utility>

#include "ciphers/block_cipher.h"
#include "ciphers/bytes.h"
#include "payments/decimalise.h"
#include "payments/pin_block.h"

namespace tobri {

// CVV2 and iCVV replace the card's service code with fixed ones. For plain CVV the card's code
// passes through unchanged and is not checked here.
std::string_view CvvServiceCode(CvvKind kind, std::string_view card_service_code) {
  switch (kind) {
    case CvvKind::kCvv2:
      return "000";
    case CvvKind::kIcvv:
      return "999";
    case CvvKind::kCvv:
      break;
  }
  return card_service_code;
}

CardValueRefusal ComputeCvv(std::span<const uint8_t> cvk, std::string_view pan,
                            std::string_view expiry, std::string_view service_code,
                            CvvSteps& steps) {
  // Checks run in the order key, PAN, expiry, service code, and the first refusal is returned.
  // steps is written only after all of them pass.
  if (auto refusal = CheckLength(CardInput::kKey, cvk.size(), CvkBytes, CvkBytes)) return refusal;
  if (auto refusal = CheckDigits(CardInput::kPan, pan, 1, MaxPanDigits)) return refusal;
  if (auto refusal = CheckDigits(CardInput::kExpiry, expiry, ExpiryDigits, ExpiryDigits)) {
    return refusal;
  }
  if (auto refusal = CheckDigits(CardInput::kServiceCode, service_code, ServiceCodeDigits,
                                 ServiceCodeDigits)) {
    return refusal;
  }
  std::string digits = std::string(pan) + std::string(expiry) + std::string(service_code);
  // Pads with '0' (or cuts) to 32 digits. For example, a 16-digit PAN plus 4 + 3 gives 23 digits
  // followed by nine zeros. Every digit is 0 to 9, so each byte packs two of them as nibbles.
  digits.resize(32, '0');
  CvvSteps result;
  result.data.assign(16, 0);
  for (size_t i = 0; i < 16; ++i) {
    result.data[i] = static_cast<uint8_t>((digits[2 * i] - '0') << 4 | (digits[2 * i + 1] - '0'));
  }
  CipherSchedule key_a;
  CipherSchedule both_keys;
  // Only the first 8 bytes of the CVK key the single DES step; the triple DES schedule takes all
  // 16.
  DesCipher.prepare_key(cvk.data(), 8, key_a);
  TripleDesCipher.prepare_key(cvk.data(), CvkBytes, both_keys);
  uint8_t block[8];
  DesCipher.encrypt(key_a, result.data.data(), block, 1);
  XorBytes(block, result.data.data() + 8, block, 8);
  TripleDesCipher.encrypt(both_keys, block, block, 1);
  result.enciphered.assign(block, block + 8);
  // Takes three digits from the 8 enciphered bytes: digits 0 to 9 first, then letters less 10 if
  // too few were found.
  result.cvv = DecimaliseDigitsFirst(result.enciphered, CvvDigits);
  steps = std::move(result);
  return {};
}

}  // namespace tobri
