// The hashes the public-key pages offer, by the names the command line gives them.
#pragma once

#include <string_view>

namespace tobri {

// libcrypto's digest name for a page's hash name (sha1, sha224, sha256, sha384, sha512,
// sha512-224, sha512-256, sha3-224, sha3-256, sha3-384, sha3-512); null for another name.
const char* DigestNameOf(std::string_view hash);

}  // namespace tobri
