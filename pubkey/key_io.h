// Public and private keys read from a key field and written as PEM, over libcrypto's decoders
// and encoders (OSSL_DECODER, OSSL_ENCODER): PKCS#8 PrivateKeyInfo, SubjectPublicKeyInfo,
// PKCS#1 RSAPrivateKey and RSAPublicKey (RFC 8017), SEC 1 ECPrivateKey (RFC 5915).
#pragma once

#include <string>
#include <string_view>

#include "pubkey/bn_util.h"

namespace tobri {

struct KeyRead {
  PKey key;
  std::string structure;  // pkcs8, spki, pkcs1-private, pkcs1-public, sec1
  bool is_private = false;
  std::string message;  // empty when read
  bool ok() const { return message.empty(); }
};

// A key field's text: PEM (recognised by its -----BEGIN line), else DER in hex or Base64. The
// DER must be exactly one element of one of the structures above. EC keys must name their curve.
KeyRead ReadKey(std::string_view text);
// The same for DER bytes.
KeyRead ReadKeyDer(std::span<const uint8_t> der);

// How private keys are written: PKCS#8, or the key type's own structure (PKCS#1 for RSA, SEC 1
// for EC; PKCS#8 for a key type that has none, as Ed25519).
enum class PemForm { kPkcs8, kTypeSpecific };

// PEM with 64-character lines and LF line breaks. The public PEM is SubjectPublicKeyInfo, or
// with kTypeSpecific for an RSA key, PKCS#1 RSAPublicKey. Empty when libcrypto cannot encode.
std::string WritePrivateKeyPem(const EVP_PKEY* key, PemForm form);
std::string WritePublicKeyPem(const EVP_PKEY* key, PemForm form);

// Whether the key holds its private part.
bool IsPrivateKey(const EVP_PKEY* key);

// "RSA", "EC P-256", "Ed25519": the key's kind as messages name it.
std::string KeyKindName(const EVP_PKEY* key);

}  // namespace tobri
