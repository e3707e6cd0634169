// RSA keys (RFC 8017): their components, keys built from components, and key generation.
// p and q are recovered from n, e and d as NIST SP 800-56B Rev. 2, Appendix C, does.
#pragma once

#include <functional>
#include <string>

#include "pubkey/bn_util.h"

namespace tobri {

// Moduli of 512 to 16384 bits are read; generation makes 512 to 8192.
inline constexpr int kRsaMinBits = 512;
inline constexpr int kRsaMaxBits = 16384;
inline constexpr int kRsaMaxGenerateBits = 8192;

// A key's components, named as the page writes them: big-endian, whole bytes, no leading zero
// byte. A public key leaves d to qinv empty.
struct RsaKeyFields {
  int bits = 0;  // the bit length of n
  std::vector<uint8_t> n, e;
  SecretBytes d, p, q, dp, dq, qinv;
};

// Empty when the key is an RSA key of 512 to 16384 bits; otherwise the sentence that says what
// it is instead ("The key is an EC P-256 key; this page needs an RSA key.").
std::string CheckRsaKey(const EVP_PKEY* key);

RsaKeyFields RsaFieldsOf(const EVP_PKEY* key);

// Components as typed, big-endian; an empty one was not typed.
struct RsaComponents {
  std::vector<uint8_t> n, e;
  SecretBytes d, p, q, dp, dq, qinv;
};

struct RsaKeyMade {
  PKey key;
  std::string message;  // empty when made
  bool ok() const { return message.empty(); }
};

// n and e alone: a public key. With d, or p and q (n may then be left empty): a private key,
// every missing component computed (d the smallest, e^-1 mod lcm(p-1, q-1); recovered p > q),
// every typed one checked against the others; a mismatch names the component.
RsaKeyMade BuildRsaKey(const RsaComponents& typed);

// A fresh key of exactly `bits` bits with public exponent e (odd, at least 3) from libcrypto's
// random source. `progress`, when given, is called as libcrypto's prime search goes on and may
// return false to give up.
RsaKeyMade GenerateRsaKey(int bits, std::span<const uint8_t> e,
                          const std::function<bool()>& progress = {});

}  // namespace tobri
