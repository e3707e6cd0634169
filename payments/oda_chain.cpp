/*
 * Runs offline data authentication as a chain of recoveries: the issuer certificate, then the ICC
 * certificate, then the SSAD, DDA or CDA signature. Each step adds one OdaRecovery to the chain,
 * and takes its key's modulus from the step before whenever the request gives none. The chain's
 * verdict and message come from those objects: it is good only when it holds at least one object
 * and every object is good, and its message is the first failure's.
 */
#include "payments/oda_chain.h"

#include <algorithm>

namespace tobri {

// An empty chain is not good, even though no object in it failed.
bool OdaChain::Good() const {
  return !objects.empty() &&
         std::all_of(objects.begin(), objects.end(), [](const OdaRecovery& r) { return r.Good(); });
}

std::string OdaChain::CheckLines() const {
  std::string lines;
  for (const OdaRecovery& object : objects) {
    const std::string more = object.CheckLines();
    // Objects that give no check lines add no empty line between the others.
    if (!lines.empty() && !more.empty()) lines += '\n';
    lines += more;
  }
  return lines;
}

std::string OdaChain::Message() const {
  for (const OdaRecovery& object : objects)
    if (!object.Good()) return object.message;
  return "";
}

OdaChain VerifyOdaChain(const OdaChainRequest& request, OdaTarget target) {
  OdaChain chain;
  // At most three objects are pushed, so reserving three keeps each object in place while a key's
  // modulus still points into it.
  chain.objects.reserve(3);  // the keys below point into the objects' vectors
  // A given key's exponent is the same field as the one its certificate hashes (9F32, 9F47).
  OdaPublicKey issuer_key{request.issuer_modulus, request.issuer.exponent};
  OdaPublicKey icc_key{request.icc_modulus, request.icc.exponent};
  const bool needs_icc_key =
      target == OdaTarget::kIccKey || target == OdaTarget::kDda || target == OdaTarget::kCda;
  // The ICC certificate is recovered when it is the target itself, or when DDA or CDA needs an ICC
  // key and the request gives none.
  const bool recover_icc =
      target == OdaTarget::kIccKey || (needs_icc_key && icc_key.modulus.empty());
  // The issuer certificate is recovered when it is the target, or when the issuer key is missing
  // and something needs it. With an ICC key given, a DDA or CDA target recovers no certificate at
  // all, whatever the issuer key.
  if (target == OdaTarget::kIssuerKey ||
      (issuer_key.modulus.empty() && (target == OdaTarget::kSda || recover_icc))) {
    chain.objects.push_back(RecoverIssuerCertificate(request.ca_key, request.issuer));
    // Stopping here means a key from a failed certificate is never passed on to the next step.
    if (!chain.objects.back().Good() || target == OdaTarget::kIssuerKey) return chain;
    issuer_key.modulus = chain.objects.back().key_modulus;
  }
  if (target == OdaTarget::kSda) {
    chain.objects.push_back(VerifySsad(issuer_key, request.signature, request.static_data));
    return chain;
  }
  if (recover_icc) {
    chain.objects.push_back(RecoverIccCertificate(issuer_key, request.icc));
    if (!chain.objects.back().Good() || target == OdaTarget::kIccKey) return chain;
    icc_key.modulus = chain.objects.back().key_modulus;
  }
  // Only kDda and kCda reach this point, since every other target has already returned.
  chain.objects.push_back(target == OdaTarget::kCda
                              ? VerifyCdaSignature(icc_key, request.signature, request.cda)
                              : VerifyDdaSignature(icc_key, request.signature, request.ddol_data));
  return chain;
}

}  // namespace tobri
