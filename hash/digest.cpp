// The digests through libcrypto's EVP_Digest (whole) and EVP_DigestUpdate (in parts), each
// algorithm fetched by its provider name; SHA-1 through hash/sha1's context, both ways.
#include "hash/digest.h"

#include <openssl/evp.h>

#include <cstdint>

#include "hash/sha1.h"

namespace tobri {
namespace {

struct DigestEntry {
  DigestInfo info;
  const char* evp_name;  // null: our own engine
};

// clang-format off
const DigestEntry Digests[] = {
    {{"MD5",         16,  64}, "MD5"},
    {{"SHA-1",       20,  64}, nullptr},
    {{"SHA-224",     28,  64}, "SHA2-224"},
    {{"SHA-256",     32,  64}, "SHA2-256"},
    {{"SHA-384",     48, 128}, "SHA2-384"},
    {{"SHA-512",     64, 128}, "SHA2-512"},
    {{"SHA-512/224", 28, 128}, "SHA2-512/224"},
    {{"SHA-512/256", 32, 128}, "SHA2-512/256"},
    {{"SHA3-224",    28, 144}, "SHA3-224"},
    {{"SHA3-256",    32, 136}, "SHA3-256"},
    {{"SHA3-384",    48, 104}, "SHA3-384"},
    {{"SHA3-512",    64,  72}, "SHA3-512"},
};
// clang-format on

const DigestEntry& Entry(DigestAlgorithm algorithm) {
  return Digests[static_cast<size_t>(algorithm)];
}

}  // namespace

const DigestInfo& DescribeDigest(DigestAlgorithm algorithm) {
  return Entry(algorithm).info;
}

bool ComputeDigest(DigestAlgorithm algorithm, const uint8_t* data, size_t length, uint8_t* digest) {
  const DigestEntry& entry = Entry(algorithm);
  if (entry.evp_name == nullptr) {
    Sha1Context context;
    Sha1Start(context);
    Sha1Update(context, data, length);
    Sha1Finish(context, digest);
    return true;
  }
  EVP_MD* md = EVP_MD_fetch(nullptr, entry.evp_name, nullptr);
  if (md == nullptr) return false;
  static const uint8_t empty = 0;  // libcrypto wants a pointer even for no bytes
  const bool ok =
      EVP_Digest(data == nullptr ? &empty : data, length, digest, nullptr, md, nullptr) == 1;
  EVP_MD_free(md);
  return ok;
}

DigestStream::DigestStream(DigestAlgorithm algorithm) {
  const DigestEntry& entry = Entry(algorithm);
  if (entry.evp_name == nullptr) {
    Sha1Start(sha1_);
    return;
  }
  EVP_MD* md = EVP_MD_fetch(nullptr, entry.evp_name, nullptr);
  context_ = EVP_MD_CTX_new();
  failed_ = md == nullptr || context_ == nullptr || EVP_DigestInit_ex2(context_, md, nullptr) != 1;
  EVP_MD_free(md);
}

DigestStream::~DigestStream() {
  EVP_MD_CTX_free(context_);
}

void DigestStream::Update(const uint8_t* data, size_t length) {
  if (failed_ || length == 0) return;
  if (context_ == nullptr)
    Sha1Update(sha1_, data, length);
  else
    failed_ = EVP_DigestUpdate(context_, data, length) != 1;
}

bool DigestStream::Finish(uint8_t* digest) {
  if (failed_) return false;
  if (context_ == nullptr) {
    Sha1Finish(sha1_, digest);
    return true;
  }
  return EVP_DigestFinal_ex(context_, digest, nullptr) == 1;
}

}  // namespace tobri
