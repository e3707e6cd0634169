// RSA components through EVP_PKEY's parameters; building a key from them; generation.
#include "pubkey/rsa_key.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include "pubkey/key_io.h"

namespace tobri {

namespace {

// Deleters that let unique_ptr free the parameter builder and the finished parameter array.
struct ParamBldFree {
  void operator()(OSSL_PARAM_BLD* bld) const { OSSL_PARAM_BLD_free(bld); }
};
struct ParamFree {
  void operator()(OSSL_PARAM* params) const { OSSL_PARAM_free(params); }
};

// A parameter the key lacks, such as d on a public key, yields empty bytes. This is how
// RsaKeyFields leaves d to qinv empty for public keys.
SecretBytes SecretParam(const EVP_PKEY* key, const char* name) {
  Bn bn = KeyBnParam(key, name);
  return bn ? BnToBytes(bn.get()) : SecretBytes();
}

// n and e are public, so they are copied out of SecretBytes into a plain vector.
std::vector<uint8_t> PublicParam(const EVP_PKEY* key, const char* name) {
  Bn bn = KeyBnParam(key, name);
  if (!bn) return {};
  SecretBytes bytes = BnToBytes(bn.get());
  return {bytes.begin(), bytes.end()};
}

std::string CheckExponent(const BIGNUM* e) {
  // An odd value above 1 is at least 3. For example, e = 1 and any even e are refused, while 65537
  // passes.
  if (!BN_is_odd(e) || BN_cmp(e, BN_value_one()) <= 0) return "e must be odd and at least 3.";
  return {};
}

std::string CheckModulusBits(int bits) {
  // Both bounds are inclusive, so exactly 512 and exactly 16384 bits are accepted.
  if (bits < kRsaMinBits || bits > kRsaMaxBits)
    return "The modulus has " + std::to_string(bits) + " bits; moduli of " +
           std::to_string(kRsaMinBits) + " to " + std::to_string(kRsaMaxBits) + " bits are read.";
  return {};
}

// NIST SP 800-56B Rev. 2, Appendix C: k = d*e - 1 is a multiple of lambda(n); for a random g,
// some g^(k/2^j) is a square root of 1 other than +-1, and gcd(that - 1, n) is a prime factor.
bool RecoverPrimes(const BIGNUM* n, const BIGNUM* e, const BIGNUM* d, BN_CTX* ctx, Bn& p, Bn& q) {
  Bn k = NewBn(), t = NewBn(), g = NewBn(), y = NewBn(), x = NewBn(), n_minus_1 = NewBn();
  // λ(n) is even, so a d that fits gives an even, non-zero k = d·e − 1. An odd or zero k fails at
  // once.
  if (!BN_mul(k.get(), d, e, ctx) || !BN_sub_word(k.get(), 1) || BN_is_odd(k.get()) ||
      BN_is_zero(k.get()))
    return false;
  // Writes k as 2^r · t with t odd. For example, k = 24 gives t = 3 and r = 3.
  int r = 0;
  BN_copy(t.get(), k.get());
  while (!BN_is_odd(t.get())) {
    BN_rshift1(t.get(), t.get());
    ++r;
  }
  BN_copy(n_minus_1.get(), n);
  BN_sub_word(n_minus_1.get(), 1);
  // Each g is an independent try; after 100 misses the function gives up and BuildPrivate refuses
  // d.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (!BN_rand_range(g.get(), n_minus_1.get()) || BN_cmp(g.get(), BN_value_one()) <= 0) continue;
    if (!BN_mod_exp(y.get(), g.get(), t.get(), n, ctx)) return false;
    // When g^t is already ±1, the squaring chain shows only trivial roots of 1, so the next g is
    // tried.
    if (BN_is_one(y.get()) || BN_cmp(y.get(), n_minus_1.get()) == 0) continue;
    for (int j = 0; j < r; ++j) {
      if (!BN_mod_sqr(x.get(), y.get(), n, ctx)) return false;
      // x = y² = 1 while y is neither 1 nor −1, which makes y a nontrivial root. For example, with
      // n = 15 and e = d = 3: k = 8, t = 1 and r = 3. For g = 2, y goes 2, 4, and 4² ≡ 1, so
      // gcd(3, 15) = 3 gives the factors 5 and 3.
      if (BN_is_one(x.get())) {
        p = NewBn();
        q = NewBn();
        Bn rem = NewBn();
        BN_sub_word(y.get(), 1);
        if (!BN_gcd(p.get(), y.get(), n, ctx) || !BN_div(q.get(), rem.get(), n, p.get(), ctx))
          return false;
        // The larger factor becomes p, as the header states recovered primes are ordered.
        if (BN_cmp(p.get(), q.get()) < 0) std::swap(p, q);
        return BN_is_zero(rem.get()) && !BN_is_one(q.get());
      }
      // Reaching −1 means every later square is 1 and no factor comes from this g.
      if (BN_cmp(x.get(), n_minus_1.get()) == 0) break;
      std::swap(x, y);
    }
  }
  return false;
}

// A typed component must equal the computed one.
std::string CheckTyped(const SecretBytes& typed, const BIGNUM* computed, const char* mismatch) {
  // An untyped component is not compared; only typed ones must agree.
  if (typed.empty()) return {};
  Bn value = BnFromBytes(typed.span());
  return BN_cmp(value.get(), computed) == 0 ? std::string() : mismatch;
}

PKey KeyFromComponents(const BIGNUM* n, const BIGNUM* e, const BIGNUM* d, const BIGNUM* p,
                       const BIGNUM* q, const BIGNUM* dp, const BIGNUM* dq, const BIGNUM* qinv) {
  // n and e are always pushed. The private and CRT values are pushed, and a full key pair asked
  // for, only when d is given; BuildRsaKey's public path passes null for all six.
  std::unique_ptr<OSSL_PARAM_BLD, ParamBldFree> bld(OSSL_PARAM_BLD_new());
  OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n);
  OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e);
  int selection = EVP_PKEY_PUBLIC_KEY;
  if (d) {
    selection = EVP_PKEY_KEYPAIR;
    OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_D, d);
    OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_FACTOR1, p);
    OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_FACTOR2, q);
    OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_EXPONENT1, dp);
    OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_EXPONENT2, dq);
    OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_COEFFICIENT1, qinv);
  }
  std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(bld.get()));
  PKeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* key = nullptr;
  // Any failed step yields a null key with the error queue cleared, and callers turn that into
  // their own message.
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &key, selection, params.get()) != 1) {
    ERR_clear_error();
    return nullptr;
  }
  return PKey(key);
}

RsaKeyMade Refuse(std::string message) {
  RsaKeyMade made;
  made.message = std::move(message);
  return made;
}

RsaKeyMade BuildPrivate(const RsaComponents& typed, const BIGNUM* e, BN_CTX* ctx) {
  Bn n, p, q;
  // There are two paths. Typed p and q produce n, which is checked against any typed n. Otherwise
  // d, which is non-empty on this path because BuildRsaKey calls here only with d, p or q, is used
  // with n and e to recover p and q.
  if (!typed.p.empty() || !typed.q.empty()) {
    if (typed.p.empty() || typed.q.empty()) return Refuse("p and q are needed together.");
    p = BnFromBytes(typed.p.span());
    q = BnFromBytes(typed.q.span());
    // BN_check_prime gives 1 for a probable prime; anything else, including an error, is refused
    // as not prime.
    if (BN_check_prime(p.get(), ctx, nullptr) != 1) return Refuse("p is not a prime.");
    if (BN_check_prime(q.get(), ctx, nullptr) != 1) return Refuse("q is not a prime.");
    if (BN_cmp(p.get(), q.get()) == 0) return Refuse("p and q are the same prime.");
    n = NewBn();
    BN_mul(n.get(), p.get(), q.get(), ctx);
    if (!typed.n.empty() && BN_cmp(BnFromBytes(typed.n).get(), n.get()) != 0)
      return Refuse("n is not p·q.");
  } else {
    if (typed.n.empty()) return Refuse("n is needed with d; or give p and q.");
    n = BnFromBytes(typed.n);
    Bn d = BnFromBytes(typed.d.span());
    if (!RecoverPrimes(n.get(), e, d.get(), ctx, p, q))
      return Refuse("p and q cannot be found from n, e and d: d does not belong to n and e.");
  }
  // The size range is applied to n on both paths, after n is known.
  if (std::string bad = CheckModulusBits(BN_num_bits(n.get())); !bad.empty()) return Refuse(bad);
  // λ(n) = (p−1)(q−1)/gcd(p−1, q−1), the lcm. For example, p = 5 and q = 3 give 4·2/2 = 4.
  Bn p1 = NewBn(), q1 = NewBn(), gcd = NewBn(), lambda = NewBn(), rem = NewBn(), d = NewBn();
  BN_sub(p1.get(), p.get(), BN_value_one());
  BN_sub(q1.get(), q.get(), BN_value_one());
  BN_gcd(gcd.get(), p1.get(), q1.get(), ctx);
  BN_mul(lambda.get(), p1.get(), q1.get(), ctx);
  BN_div(lambda.get(), rem.get(), lambda.get(), gcd.get(), ctx);
  // A typed d is accepted whenever e·d ≡ 1 mod λ, including values above λ. An untyped d becomes
  // the smallest inverse; with e = 3 and λ = 4 that is d = 3.
  if (!typed.d.empty()) {
    Bn ed = NewBn();
    d = BnFromBytes(typed.d.span());
    BN_mod_mul(ed.get(), e, d.get(), lambda.get(), ctx);
    if (!BN_is_one(ed.get())) return Refuse("d does not match: e·d is not 1 modulo λ(n).");
  } else if (!BN_mod_inverse(d.get(), e, lambda.get(), ctx)) {
    ERR_clear_error();
    return Refuse("e has no inverse modulo λ(n): it shares a factor with p−1 or q−1.");
  }
  Bn dp = NewBn(), dq = NewBn(), qinv = NewBn();
  // The CRT values come from d and the primes. With p = 5, q = 3 and d = 3 they are dP = 3, dQ = 1
  // and qInv = 2, since 3·2 ≡ 1 mod 5.
  BN_mod(dp.get(), d.get(), p1.get(), ctx);
  BN_mod(dq.get(), d.get(), q1.get(), ctx);
  if (!BN_mod_inverse(qinv.get(), q.get(), p.get(), ctx)) {
    ERR_clear_error();
    return Refuse("q has no inverse modulo p.");
  }
  // Typed CRT values are compared in the order dP, dQ, qInv, and the first mismatch is the one
  // reported.
  for (std::string bad : {CheckTyped(typed.dp, dp.get(), "dP does not match d mod (p−1)."),
                          CheckTyped(typed.dq, dq.get(), "dQ does not match d mod (q−1)."),
                          CheckTyped(typed.qinv, qinv.get(), "qInv does not match q⁻¹ mod p.")})
    if (!bad.empty()) return Refuse(bad);
  RsaKeyMade made;
  made.key =
      KeyFromComponents(n.get(), e, d.get(), p.get(), q.get(), dp.get(), dq.get(), qinv.get());
  if (!made.key) made.message = "libcrypto did not take these components as an RSA key.";
  return made;
}

int GenerateCallback(EVP_PKEY_CTX* ctx) {
  // The app data is the std::function pointer set in GenerateRsaKey. Returning 0 when progress is
  // set and answers false makes libcrypto stop, so EVP_PKEY_generate fails and the caller gets its
  // refusal.
  auto* progress = static_cast<const std::function<bool()>*>(EVP_PKEY_CTX_get_app_data(ctx));
  return progress && *progress && !(*progress)() ? 0 : 1;
}

}  // namespace

std::string CheckRsaKey(const EVP_PKEY* key) {
  // The base id must be plain RSA, so an RSA-PSS key, which has its own base id, is refused with
  // its kind named.
  if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA)
    return "The key is an " + KeyKindName(key) + " key; this page needs an RSA key.";
  return CheckModulusBits(EVP_PKEY_get_bits(key));
}

RsaKeyFields RsaFieldsOf(const EVP_PKEY* key) {
  RsaKeyFields fields;
  fields.bits = EVP_PKEY_get_bits(key);
  fields.n = PublicParam(key, OSSL_PKEY_PARAM_RSA_N);
  fields.e = PublicParam(key, OSSL_PKEY_PARAM_RSA_E);
  fields.d = SecretParam(key, OSSL_PKEY_PARAM_RSA_D);
  fields.p = SecretParam(key, OSSL_PKEY_PARAM_RSA_FACTOR1);
  fields.q = SecretParam(key, OSSL_PKEY_PARAM_RSA_FACTOR2);
  fields.dp = SecretParam(key, OSSL_PKEY_PARAM_RSA_EXPONENT1);
  fields.dq = SecretParam(key, OSSL_PKEY_PARAM_RSA_EXPONENT2);
  fields.qinv = SecretParam(key, OSSL_PKEY_PARAM_RSA_COEFFICIENT1);
  return fields;
}

// The order matters. e must exist and be valid first, then any of d, p or q takes the private
// path, and CRT values alone are refused. Only then is a public key built from n, which must be in
// range and above e.
RsaKeyMade BuildRsaKey(const RsaComponents& typed) {
  if (typed.e.empty()) return Refuse("e is needed to build a key.");
  Bn e = BnFromBytes(typed.e);
  if (std::string bad = CheckExponent(e.get()); !bad.empty()) return Refuse(bad);
  BnCtx ctx(BN_CTX_secure_new());
  if (!typed.d.empty() || !typed.p.empty() || !typed.q.empty())
    return BuildPrivate(typed, e.get(), ctx.get());
  if (!typed.dp.empty() || !typed.dq.empty() || !typed.qinv.empty())
    return Refuse("dP, dQ and qInv need d, or p and q.");
  if (typed.n.empty()) return Refuse("n is needed to build a key.");
  Bn n = BnFromBytes(typed.n);
  if (std::string bad = CheckModulusBits(BN_num_bits(n.get())); !bad.empty()) return Refuse(bad);
  if (BN_cmp(e.get(), n.get()) >= 0) return Refuse("e must be below n.");
  RsaKeyMade made;
  made.key =
      KeyFromComponents(n.get(), e.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (!made.key) made.message = "libcrypto did not take n and e as an RSA key.";
  return made;
}

RsaKeyMade GenerateRsaKey(int bits, std::span<const uint8_t> e,
                          const std::function<bool()>& progress) {
  // Generation has a lower ceiling than reading: 8192 bits instead of 16384.
  if (bits < kRsaMinBits || bits > kRsaMaxGenerateBits)
    return Refuse("Keys of " + std::to_string(kRsaMinBits) + " to " +
                  std::to_string(kRsaMaxGenerateBits) + " bits are generated.");
  Bn exponent = BnFromBytes(e);
  if (std::string bad = CheckExponent(exponent.get()); !bad.empty()) return Refuse(bad);
  PKeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* key = nullptr;
  if (ctx && EVP_PKEY_keygen_init(ctx.get()) == 1) {
    // A pointer to the caller's function is stored; it outlives EVP_PKEY_generate because it is a
    // parameter of this call. The const_cast is needed only because app data is untyped.
    EVP_PKEY_CTX_set_app_data(ctx.get(), const_cast<std::function<bool()>*>(&progress));
    EVP_PKEY_CTX_set_cb(ctx.get(), GenerateCallback);
  } else {
    // Dropping the context makes the next check fail, so an init failure gets the same refusal as
    // a generation failure.
    ctx.reset();
  }
  if (!ctx || EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), bits) != 1 ||
      EVP_PKEY_CTX_set1_rsa_keygen_pubexp(ctx.get(), exponent.get()) != 1 ||
      EVP_PKEY_generate(ctx.get(), &key) != 1) {
    ERR_clear_error();
    return Refuse("The key could not be generated.");
  }
  RsaKeyMade made;
  made.key = PKey(key);
  return made;
}

}  // namespace tobri
