/*
 * Computes input^exponent mod modulus for both entry points through one helper. The helper reads
 * the big-endian byte strings into BIGNUMs, checks the input's length and its range against the
 * modulus, and writes the result back padded to the modulus's length. The public path uses
 * BN_mod_exp. The private path flags the exponent constant-time and uses the Montgomery
 * constant-time power.
 */
#include "payments/oda_rsa.h"

#include <openssl/bn.h>

#include <memory>

namespace tobri {

namespace {

// BN_clear_free zeroes a number before freeing it, which is how the private exponent's copy is
// cleared on every return.
struct BnFree {
  void operator()(BIGNUM* n) const { BN_clear_free(n); }
};
struct BnCtxFree {
  void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

Bn ReadNumber(std::span<const uint8_t> bytes) {
  return Bn(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
}

RsaRawResult RaiseToPower(std::span<const uint8_t> modulus, std::span<const uint8_t> exponent,
                          bool secret, std::span<const uint8_t> input, std::vector<uint8_t>& out) {
  out.clear();
  // Length is checked before range: a 63-byte input under a 64-byte modulus is kLengthDiffers even
  // though its value is below the modulus.
  if (input.size() != modulus.size() || modulus.empty()) return RsaRawResult::kLengthDiffers;
  const Bn n = ReadNumber(modulus);
  const Bn s = ReadNumber(input);
  const Bn e = ReadNumber(exponent);
  const Bn x(BN_new());
  const std::unique_ptr<BN_CTX, BnCtxFree> context(BN_CTX_new());
  // A failed allocation, including a null from BN_bin2bn, gives kFailed before any comparison.
  if (!n || !s || !e || !x || !context) return RsaRawResult::kFailed;
  if (BN_cmp(s.get(), n.get()) >= 0) return RsaRawResult::kNotBelowModulus;
  int done = 0;
  if (secret) {
    BN_set_flags(e.get(), BN_FLG_CONSTTIME);
    // Montgomery's form, which the constant-time power needs, exists only for an odd modulus.
    if (BN_is_odd(n.get()))
      done = BN_mod_exp_mont_consttime(x.get(), s.get(), e.get(), n.get(), context.get(), nullptr);
  } else {
    done = BN_mod_exp(x.get(), s.get(), e.get(), n.get(), context.get());
  }
  // For an even modulus on the private path, done stays 0, so the result is kFailed.
  if (done != 1) return RsaRawResult::kFailed;
  out.resize(modulus.size());
  // x is below n, so it fits; BN_bn2binpad puts zeros in front, so out always holds the modulus's
  // length.
  if (BN_bn2binpad(x.get(), out.data(), static_cast<int>(out.size())) < 0) {
    out.clear();
    return RsaRawResult::kFailed;
  }
  return RsaRawResult::kDone;
}

}  // namespace

RsaRawResult RsaPublicRaw(std::span<const uint8_t> modulus, std::span<const uint8_t> exponent,
                          std::span<const uint8_t> input, std::vector<uint8_t>& out) {
  return RaiseToPower(modulus, exponent, false, input, out);
}

RsaRawResult RsaPrivateRaw(std::span<const uint8_t> modulus,
                           std::span<const uint8_t> private_exponent,
                           std::span<const uint8_t> input, std::vector<uint8_t>& out) {
  return RaiseToPower(modulus, private_exponent, true, input, out);
}

}  // namespace tobri
