// libcrypto's objects owned by std::unique_ptr, and numbers moved between BIGNUM and bytes.
#pragma once

#include <openssl/bn.h>
#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "tools/secret_bytes.h"

namespace tobri {

struct PKeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using PKey = std::unique_ptr<EVP_PKEY, PKeyFree>;

struct PKeyCtxFree {
  void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using PKeyCtx = std::unique_ptr<EVP_PKEY_CTX, PKeyCtxFree>;

struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// Numbers are cleared when freed: most of them are parts of private keys.
struct BnFree {
  void operator()(BIGNUM* bn) const { BN_clear_free(bn); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

struct BnCtxFree {
  void operator()(BN_CTX* ctx) const { BN_CTX_free(ctx); }
};
using BnCtx = std::unique_ptr<BN_CTX, BnCtxFree>;

Bn NewBn();
Bn BnFromBytes(std::span<const uint8_t> bytes);  // big-endian
// Big-endian, in whole bytes without a leading zero byte (zero is one byte 00).
SecretBytes BnToBytes(const BIGNUM* bn);
// Big-endian at exactly `size` bytes, leading zeros kept; the number must fit.
std::vector<uint8_t> BnToBytesPadded(const BIGNUM* bn, size_t size);

// A number parameter of the key (OSSL_PKEY_PARAM_*); null when the key has none.
Bn KeyBnParam(const EVP_PKEY* key, const char* name);

}  // namespace tobri
