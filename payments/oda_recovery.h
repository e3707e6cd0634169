// Recovery and checking of the four signed objects of EMV offline data authentication, EMV Book 2
// (v4.x) sections 5.3, 5.4, 6.4, 6.5.2 and 6.6.2: the issuer public key certificate (90) under a
// CA key, the ICC public key certificate (9F46) and the Signed Static Application Data (93) under
// the issuer key, the Signed Dynamic Application Data (9F4B) of DDA and CDA under the ICC key.
// Each object is recovered as X = S^e mod n on N bytes (N the modulus's length) and every check
// the book makes is run in its order; the result holds every check, every field of X under its
// name, the exact bytes given to SHA-1, and for a certificate the public key it carries, given
// only when every check holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "payments/oda_checks.h"

namespace tobri {

// The moduli and exponents Book 2 allows (Annex A2.1, section 11.2).
inline constexpr size_t OdaMinModulusBytes = 64;
inline constexpr size_t OdaMaxModulusBytes = 248;

enum class OdaObject {
  kIssuerCertificate,  // 90, Table 6
  kIccCertificate,     // 9F46, Table 14
  kSsad,               // 93, Table 7
  kSdad,               // 9F4B, Table 17 (and Table 19 within its ICC dynamic data for CDA)
};

// "90", "9F46", "93", "9F4B".
const char* OdaObjectTag(OdaObject object);

struct OdaPublicKey {
  std::span<const uint8_t> modulus;
  std::span<const uint8_t> exponent;  // 03 or 01 00 01
};

// Whether the key is one Book 2 allows: a modulus of 64 to 248 bytes, first byte not 00, and an
// exponent of 03 or 010001 as the card holds it. Recovery runs only under such a key.
bool IsOdaPublicKey(const OdaPublicKey& key);

struct OdaField {
  std::string name;  // the field's name on the oda page: "issuer-header", "icc-pan", "idn"
  std::vector<uint8_t> value;
};

enum class OdaOutcome {
  kGood,          // every check ok (and, for a certificate, its key whole)
  kCheckFailed,   // recovered, and at least one check failed: no key is given
  kNotRecovered,  // the length or below-modulus check failed: nothing was recovered
  kKeyNotWhole,   // every check ok, but the key field and remainder hold fewer bytes than the
                  // length byte gives, or the key is none Book 2 allows: no key is given
  kKeyRefused,    // the key to recover with is none IsOdaPublicKey allows: nothing was tried
};

struct OdaRecovery {
  OdaObject object = OdaObject::kIssuerCertificate;
  OdaOutcome outcome = OdaOutcome::kKeyRefused;
  std::vector<OdaCheck> checks;  // in the book's order
  // When recovered: every field of X in the order of the page's table, then PREFIX-hash-input
  // and PREFIX-computed-hash, then (CDA) transaction-data-hash-input and its computed hash.
  std::vector<OdaField> fields;
  std::vector<uint8_t> key_modulus;  // the certificate's public key: only when kGood
  std::string message;               // one sentence for every outcome but kGood

  bool Good() const { return outcome == OdaOutcome::kGood; }
  // The field's value, or null when the recovery wrote no field of that name.
  const std::vector<uint8_t>* Field(std::string_view name) const;
  // OdaCheckLines under this object's tag.
  std::string CheckLines() const;
};

// What a certificate is checked against besides the key that recovers it.
struct CertificateInput {
  std::span<const uint8_t> certificate;  // 90 or 9F46
  std::span<const uint8_t> remainder;    // 92 or 9F48, may be empty
  std::span<const uint8_t> exponent;     // 9F32 or 9F47, hashed as given
  std::string_view pan;                  // 5A as digits, F's on the right allowed
  OdaDate date;                          // the transaction date
  std::span<const uint8_t> revoked;      // issuer: 3-byte serial numbers one after another
  std::span<const uint8_t> static_data;  // ICC: the static data to be authenticated
};
using IssuerCertificateInput = CertificateInput;
using IccCertificateInput = CertificateInput;

// What CDA compares the signature with besides the unpredictable number (Book 2 6.6.2): the value
// of 9F27 in the GENERATE AC response, and the transaction data hash input built from the PDOL
// and CDOL data and the response (payments/oda_cda.h).
struct CdaTransaction {
  std::span<const uint8_t> unpredictable_number;  // 9F37
  std::span<const uint8_t> cid;                   // 9F27's value
  std::span<const uint8_t> transaction_data_hash_input;
};

OdaRecovery RecoverIssuerCertificate(const OdaPublicKey& ca_key,
                                     const IssuerCertificateInput& input);
OdaRecovery RecoverIccCertificate(const OdaPublicKey& issuer_key, const IccCertificateInput& input);
OdaRecovery VerifySsad(const OdaPublicKey& issuer_key, std::span<const uint8_t> ssad,
                       std::span<const uint8_t> static_data);
OdaRecovery VerifyDdaSignature(const OdaPublicKey& icc_key, std::span<const uint8_t> sdad,
                               std::span<const uint8_t> ddol_data);
OdaRecovery VerifyCdaSignature(const OdaPublicKey& icc_key, std::span<const uint8_t> sdad,
                               const CdaTransaction& transaction);

}  // namespace tobri
