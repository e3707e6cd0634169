// Every common message digest behind one call: MD5 (RFC 1321), SHA-1, SHA-224, SHA-256, SHA-384,
// SHA-512, SHA-512/224, SHA-512/256 (FIPS 180-4), SHA3-224 to SHA3-512 (FIPS 202). SHA-1 is this
// project's own engine (hash/sha1.h); the others come from OpenSSL's libcrypto.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hash/sha1.h"

struct evp_md_ctx_st;  // libcrypto's EVP_MD_CTX

namespace tobri {

enum class DigestAlgorithm {
  kMd5,
  kSha1,
  kSha224,
  kSha256,
  kSha384,
  kSha512,
  kSha512_224,
  kSha512_256,
  kSha3_224,
  kSha3_256,
  kSha3_384,
  kSha3_512,
};

inline constexpr size_t MaxDigestBytes = 64;
inline constexpr size_t MaxDigestBlockBytes = 144;  // SHA3-224's rate

struct DigestInfo {
  const char* name;  // as the standards write it: "SHA-512/256", "SHA3-256"
  size_t digest_bytes;
  size_t block_bytes;  // the input block (for SHA-3, the rate), as HMAC needs it
};

const DigestInfo& DescribeDigest(DigestAlgorithm algorithm);

// Writes DescribeDigest(algorithm).digest_bytes bytes of the digest of data[0 .. length) to
// digest. data may be null when length is 0. False only if libcrypto fails.
bool ComputeDigest(DigestAlgorithm algorithm, const uint8_t* data, size_t length, uint8_t* digest);

// The same digest of a message given in parts, for messages too long to hold whole: each part is
// hashed as it comes and none is kept.
class DigestStream {
 public:
  explicit DigestStream(DigestAlgorithm algorithm);
  ~DigestStream();
  DigestStream(const DigestStream&) = delete;
  DigestStream& operator=(const DigestStream&) = delete;

  void Update(const uint8_t* data, size_t length);
  // Writes the digest, as ComputeDigest does, and false where it would fail. Call it once.
  bool Finish(uint8_t* digest);

 private:
  evp_md_ctx_st* context_ = nullptr;  // null for SHA-1, or when libcrypto failed
  bool failed_ = false;
  Sha1Context sha1_;  // SHA-1's state, our own engine's
};

}  // namespace tobri
