// One verifying press of offline data authentication as a chain, EMV Book 2 sections 5 and 6: the
// issuer key recovered from its certificate under the CA key unless it is given, the ICC key from
// its certificate under the issuer key unless it is given, then the signature. A key whose
// certificate fails is never used: the chain stops at the first object not good.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "payments/oda_recovery.h"

namespace tobri {

enum class OdaTarget {
  kIssuerKey,  // the issuer certificate alone
  kIccKey,     // the ICC certificate (and the issuer's, when the issuer key is not given)
  kSda,        // the SSAD (and the issuer certificate when needed)
  kDda,        // the SDAD of DDA (and the certificates when needed)
  kCda,        // the SDAD of CDA (likewise)
};

struct OdaChainRequest {
  OdaPublicKey ca_key;  // used when the issuer certificate is recovered
  IssuerCertificateInput issuer;
  // Given (modulus not empty) or recovered from the issuer certificate; a given key's exponent is
  // its own, a recovered one's is issuer.exponent.
  std::span<const uint8_t> issuer_modulus;
  IccCertificateInput icc;
  std::span<const uint8_t> icc_modulus;  // likewise, with icc.exponent
  std::span<const uint8_t> signature;    // 93 or 9F4B
  std::span<const uint8_t> static_data;  // for the SSAD
  std::span<const uint8_t> ddol_data;    // for DDA
  CdaTransaction cda;                    // for CDA
};

struct OdaChain {
  std::vector<OdaRecovery> objects;  // the objects handled, in order

  // Every object handled is good (and the chain reached its target).
  bool Good() const;
  // Every object's check lines, in order, joined by line feeds.
  std::string CheckLines() const;
  // The first message of an object not good; empty when Good().
  std::string Message() const;
};

OdaChain VerifyOdaChain(const OdaChainRequest& request, OdaTarget target);

}  // namespace tobri
