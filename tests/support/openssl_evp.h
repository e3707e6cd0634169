// OpenSSL's EVP interface as the independent implementation of the mode tests: one whole job
// (key, IV, PKCS#7 on or off, update, final) under the cipher's EVP name. Linking this loads
// OpenSSL's legacy provider (single DES, CAST5) beside the default one for the test program.
#pragma once

#include <optional>

#include "tests/support/hex.h"

namespace tobri::testing {

// Encrypts or decrypts `in` with e.g. "AES-128-CBC" or "CAST5-ECB"; a CAST5 key of any length
// OpenSSL takes. Empty on failure (PKCS#7 that does not check out); throws for an unknown name.
std::optional<Bytes> EvpCrypt(const char* evp_name, const Bytes& key, const Bytes& iv, bool pkcs7,
                              bool encrypt, const Bytes& in);

}  // namespace tobri::testing
