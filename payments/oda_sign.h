// Signing for test-card personalisation, the other way of EMV Book 2 sections 5 and 6: the issuer
// public key certificate (Table 6) with a CA private key, the ICC public key certificate (Table 14)
// and the Signed Static Application Data (Table 7) with an issuer private key, the Signed Dynamic
// Application Data (Table 17) with an ICC private key. Each builds the data X that recovery will
// find, hashes it with SHA-1 and signs it raw: S = X^d mod n on N bytes. Before anything is given
// back, S is recovered with the public exponent and must give X again.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "payments/oda_recovery.h"

namespace tobri {

// A private key as modulus, public exponent and private exponent (at most the modulus's length).
struct OdaPrivateKey {
  std::span<const uint8_t> modulus;
  std::span<const uint8_t> exponent;
  std::span<const uint8_t> private_exponent;
};

enum class OdaSignProblem {
  kNone,
  kSignerKey,          // the signing key's modulus or exponent is none Book 2 allows
  kPrivateExponent,    // empty, or longer than the modulus
  kSignedKey,          // likewise the key to certify
  kSignedKeyLonger,    // the key to certify is longer than the key that signs it
  kIssuerIdentifier,   // not 3 to 8 decimal digits, F-padded, in 2 to 4 bytes
  kExpiry,             // not MMYY with MM 01 to 12
  kSerial,             // not 3 bytes
  kPan,                // not 1 to 19 digits (F's on the right allowed)
  kDac,                // not 2 bytes
  kDynamicData,        // not 1 to N_IC - 25 bytes
  kNotRecoveredAgain,  // the signature does not recover to X under the public exponent
};

struct OdaSigning {
  OdaSignProblem problem = OdaSignProblem::kNone;
  std::string message;  // one sentence when problem is not kNone; then nothing below is filled
  std::vector<uint8_t> signature;       // the certificate or signature, N bytes
  std::vector<uint8_t> remainder;       // certificates: the key's bytes the key field cannot hold
  std::vector<uint8_t> recovered_data;  // X
  std::vector<uint8_t> hash_input;
  std::vector<uint8_t> hash;
};

struct IssuerCertificateContent {
  std::span<const uint8_t> identifier;  // 3 to 8 PAN digits, F-padded or not: 476173 or 476173FF
  std::span<const uint8_t> expiry;      // MMYY
  std::span<const uint8_t> serial;      // 3 bytes
  OdaPublicKey issuer_key;
};

struct IccCertificateContent {
  std::string_view pan;             // digits, F's on the right allowed
  std::span<const uint8_t> expiry;  // MMYY
  std::span<const uint8_t> serial;  // 3 bytes
  OdaPublicKey icc_key;
  std::span<const uint8_t> static_data;
};

OdaSigning SignIssuerCertificate(const OdaPrivateKey& ca_key,
                                 const IssuerCertificateContent& content);
OdaSigning SignIccCertificate(const OdaPrivateKey& issuer_key,
                              const IccCertificateContent& content);
OdaSigning SignSsad(const OdaPrivateKey& issuer_key, std::span<const uint8_t> dac,
                    std::span<const uint8_t> static_data);
// dynamic_data: 1 to N_IC - 25 bytes, whole (for CDA, Table 19's data).
OdaSigning SignSdad(const OdaPrivateKey& icc_key, std::span<const uint8_t> dynamic_data,
                    std::span<const uint8_t> ddol_data);

// The ICC dynamic data of DDA from an ICC Dynamic Number: its length byte, then the IDN. An IDN
// of other than 2 to 8 bytes gives an empty result.
std::vector<uint8_t> IccDynamicDataFromIdn(std::span<const uint8_t> idn);

}  // namespace tobri
