// RSA encryption and signatures (RFC 8017) through EVP_PKEY: RSAES-PKCS1-v1_5, RSAES-OAEP and
// raw m^e mod n; RSASSA-PKCS1-v1_5 and RSASSA-PSS. libcrypto does every padding.
#pragma once

#include <optional>
#include <string>

#include "pubkey/bn_util.h"

namespace tobri {

enum class RsaScheme { kPkcs1, kOaep, kPss, kRaw };

struct RsaPadding {
  RsaScheme scheme = RsaScheme::kPkcs1;
  std::string hash = "sha256";     // OAEP's, the signature's (a page hash name)
  std::string mgf1_hash;           // OAEP and PSS; empty: the same as `hash`
  std::vector<uint8_t> label;      // OAEP's label
  std::optional<int> salt_length;  // PSS; none: the hash's length signing, any verifying
};

struct RsaCrypted {
  std::vector<uint8_t> result;  // k bytes encrypted; the message decrypted
  std::string message;          // empty when done
  bool ok() const { return message.empty(); }
};

struct RsaSigned {
  std::vector<uint8_t> signature;  // k bytes
  std::string message;
  bool ok() const { return message.empty(); }
};

struct RsaVerified {
  std::string verdict;  // "valid", or empty with a message
  std::string message;
  bool ok() const { return message.empty(); }
};

// The key must be an RSA key (CheckRsaKey); decryption and signing need its private part.
RsaCrypted RsaEncrypt(EVP_PKEY* key, const RsaPadding& padding, std::span<const uint8_t> data);
RsaCrypted RsaDecrypt(EVP_PKEY* key, const RsaPadding& padding, std::span<const uint8_t> data);
RsaSigned RsaSign(EVP_PKEY* key, const RsaPadding& padding, std::span<const uint8_t> data);
RsaVerified RsaVerify(EVP_PKEY* key, const RsaPadding& padding, std::span<const uint8_t> data,
                      std::span<const uint8_t> signature);

}  // namespace tobri
