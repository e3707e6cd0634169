// Elliptic-curve keys, ECDSA (FIPS 186-5, SEC 1), ECDH (SEC 1, no KDF) and Ed25519 (RFC 8032,
// pure) through EVP_PKEY: P-256, P-384, P-521 and secp256k1 by name, and Ed25519.
#pragma once

#include <string>
#include <string_view>

#include "pubkey/bn_util.h"

namespace tobri {

struct CurveInfo {
  const char* option;   // the command line's name: p256
  const char* display;  // the window's and the messages' name: P-256
  const char* group;    // libcrypto's group name; null for Ed25519
  size_t size;          // bytes of a scalar or coordinate (the order's, for r and s)
};

// The curve of a --curve name; null for another name.
const CurveInfo* CurveNamed(std::string_view option);
// The curve of an EC or Ed25519 key; null for any other key.
const CurveInfo* CurveOfKey(const EVP_PKEY* key);
bool IsEd25519(const CurveInfo& curve);

// A key as the EC page's key fields give it.
struct EcKeyRead {
  PKey key;
  std::string structure;  // from the key text: pkcs8, spki, sec1
  const CurveInfo* curve = nullptr;
  std::string message;  // empty when read
  bool ok() const { return message.empty(); }
};

// The key from whichever of key_text (PEM, or DER in hex or Base64), private_scalar and
// public_point is given (empty: not given); more than one must be one key. The scalar and the
// point are read on `chosen`; with check_curve, a key text on another curve is refused.
EcKeyRead ReadEcKey(const CurveInfo& chosen, std::string_view key_text,
                    std::span<const uint8_t> private_scalar, std::span<const uint8_t> public_point,
                    bool check_curve);

// The other party's public key for ECDH: a key text, or a point in hex (02, 03 or 04 first).
EcKeyRead ReadPeerKey(const CurveInfo& chosen, std::string_view text);

// The key's parts as the page writes them: the private scalar at the curve's size (the 32-byte
// RFC 8032 key for Ed25519; empty for a public key), the public point uncompressed.
struct EcKeyFields {
  SecretBytes private_;
  std::vector<uint8_t> public_;
};
EcKeyFields EcFieldsOf(const EVP_PKEY* key);

// A fresh key on the curve from libcrypto's random source.
EcKeyRead GenerateEcKey(const CurveInfo& curve);

enum class SignatureFormat { kDer, kRaw };

struct EcSigned {
  std::vector<uint8_t> signature;
  std::string message;
  bool ok() const { return message.empty(); }
};
struct EcVerified {
  std::string verdict;  // "valid", or empty with a message
  std::string message;
  bool ok() const { return message.empty(); }
};
struct EcDerived {
  SecretBytes shared_secret;  // the x-coordinate of d*Q at the curve's size
  std::string message;
  bool ok() const { return message.empty(); }
};

// ECDSA with `hash` (a page hash name) in the format asked; Ed25519 ignores hash and format.
EcSigned EcSign(EVP_PKEY* key, std::string_view hash, SignatureFormat format,
                std::span<const uint8_t> data);
EcVerified EcVerify(EVP_PKEY* key, std::string_view hash, SignatureFormat format,
                    std::span<const uint8_t> data, std::span<const uint8_t> signature);
EcDerived EcDerive(EVP_PKEY* own, EVP_PKEY* peer);

}  // namespace tobri
