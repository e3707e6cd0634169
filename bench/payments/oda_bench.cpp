// The ODA page's heaviest verifying press: the whole chain from a 1984-bit CA key (issuer
// certificate with a remainder, ICC certificate, DDA signature), every key 248 bytes with the
// exponent 65537, the costlier of the two. The keys are made and the objects signed before the
// clock starts.
#include <benchmark/benchmark.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "payments/oda_chain.h"
#include "payments/oda_sign.h"

namespace tobri {
namespace {

using Bytes = std::vector<uint8_t>;

struct KeyPair {
  Bytes n, e, d;
};

Bytes Parameter(const EVP_PKEY* key, const char* name) {
  BIGNUM* number = nullptr;
  if (EVP_PKEY_get_bn_param(key, name, &number) != 1) throw std::runtime_error(name);
  Bytes bytes(static_cast<size_t>(BN_num_bytes(number)));
  BN_bn2bin(number, bytes.data());
  BN_clear_free(number);
  return bytes;
}

KeyPair MakeKey(int bits) {
  EVP_PKEY* key = EVP_RSA_gen(static_cast<unsigned>(bits));  // exponent 65537
  if (key == nullptr) throw std::runtime_error("RSA key generation failed");
  KeyPair pair{Parameter(key, OSSL_PKEY_PARAM_RSA_N), Parameter(key, OSSL_PKEY_PARAM_RSA_E),
               Parameter(key, OSSL_PKEY_PARAM_RSA_D)};
  EVP_PKEY_free(key);
  return pair;
}

void BM_OdaWholeChain1984(benchmark::State& state) {
  const KeyPair ca = MakeKey(1984), issuer = MakeKey(1984), icc = MakeKey(1984);
  const Bytes static_data(400, 0x5A), ddol = {0x7F, 0xBC, 0x40, 0x49};
  const Bytes id = {0x47, 0x61, 0x73}, expiry = {0x12, 0x49}, serial = {0x00, 0x00, 0x01};
  const Bytes idn = {0x02, 0x00, 0xAE};
  const OdaSigning issuer_cert =
      SignIssuerCertificate({ca.n, ca.e, ca.d}, {id, expiry, serial, {issuer.n, issuer.e}});
  const OdaSigning icc_cert =
      SignIccCertificate({issuer.n, issuer.e, issuer.d},
                         {"4761739001010119", expiry, serial, {icc.n, icc.e}, static_data});
  const OdaSigning sdad = SignSdad({icc.n, icc.e, icc.d}, idn, ddol);
  OdaChainRequest request;
  request.ca_key = {ca.n, ca.e};
  request.issuer = {issuer_cert.signature,
                    issuer_cert.remainder,
                    issuer.e,
                    "4761739001010119",
                    {2026, 12, 17},
                    {},
                    {}};
  request.icc = {icc_cert.signature, icc_cert.remainder, icc.e,
                 "4761739001010119", {2026, 12, 17},     {},
                 static_data};
  request.signature = sdad.signature;
  request.ddol_data = ddol;
  if (!VerifyOdaChain(request, OdaTarget::kDda).Good()) {
    state.SkipWithError("the chain does not verify");
    return;
  }
  for (auto _ : state) {
    const OdaChain chain = VerifyOdaChain(request, OdaTarget::kDda);
    benchmark::DoNotOptimize(chain);
  }
}
BENCHMARK(BM_OdaWholeChain1984)->Name("OdaWholeChain1984/tobri");

}  // namespace
}  // namespace tobri
