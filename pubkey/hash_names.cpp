// The pages' hash names and libcrypto's.
#include "pubkey/hash_names.h"

namespace tobri {

namespace {

struct HashName {
  std::string_view page;
  const char* digest;
};
// Each page name appears once, so DigestNameOf's first match is the only one. Matching is exact
// and case-sensitive: "SHA256" or "sha-256" gets null.
constexpr HashName kHashNames[] = {
    {"sha1", "SHA1"},
    {"sha224", "SHA2-224"},
    {"sha256", "SHA2-256"},
    {"sha384", "SHA2-384"},
    {"sha512", "SHA2-512"},
    {"sha512-224", "SHA2-512/224"},
    {"sha512-256", "SHA2-512/256"},
    {"sha3-224", "SHA3-224"},
    {"sha3-256", "SHA3-256"},
    {"sha3-384", "SHA3-384"},
    {"sha3-512", "SHA3-512"},
};

}  // namespace

const char* DigestNameOf(std::string_view hash) {
  for (const HashName& name : kHashNames)
    if (name.page == hash) return name.digest;
  return nullptr;
}

}  // namespace tobri
