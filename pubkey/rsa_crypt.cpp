// RSA through EVP_PKEY_encrypt / decrypt and EVP_DigestSign / Verify.
#include "pubkey/rsa_crypt.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/rsa.h>

#include "pubkey/hash_names.h"
#include "pubkey/key_io.h"
#include "pubkey/rsa_key.h"

namespace tobri {

namespace {

// libcrypto 3.2 and later answer a bad PKCS#1 v1.5 padding with a substitute message unless
// told not to ("implicit rejection"); 3.0 and 3.1 have no such parameter. The parameter is
// named here, not taken from the headers, so that a build on 3.0 run on 3.2 still turns it off.
constexpr unsigned long kImplicitRejectionVersion = 0x30200000L;
constexpr const char* kImplicitRejectionParam = "implicit-rejection";

// Gives the scheme names that the refusal messages below use; the empty string is returned only
// for a value outside the four enumerators.
const char* SchemeName(RsaScheme scheme) {
  switch (scheme) {
    case RsaScheme::kPkcs1:
      return "PKCS#1 v1.5";
    case RsaScheme::kOaep:
      return "OAEP";
    case RsaScheme::kPss:
      return "PSS";
    case RsaScheme::kRaw:
      return "raw";
  }
  return "";
}

// For an RSA key this is k, the modulus length in whole bytes. For example, a 2048-bit key gives
// 256; every length check and output buffer in this file is sized by it.
size_t ModulusBytes(const EVP_PKEY* key) {
  return static_cast<size_t>(EVP_PKEY_get_size(key));
}

// The main hash is always checked. The MGF1 hash is checked only when it names a hash of its own,
// because empty and "same" both mean the main hash. Every caller here passes uses_mgf1 as true.
std::string CheckHashes(const RsaPadding& padding, bool uses_mgf1) {
  if (!DigestNameOf(padding.hash)) return "The hash " + padding.hash + " is not offered.";
  if (uses_mgf1 && !padding.mgf1_hash.empty() && padding.mgf1_hash != "same" &&
      !DigestNameOf(padding.mgf1_hash))
    return "The MGF1 hash " + padding.mgf1_hash + " is not offered.";
  return {};
}

// Follows the same rule as CheckHashes: an empty mgf1_hash or "same" takes padding.hash, so a name
// that passed CheckHashes always resolves here.
const char* Mgf1DigestOf(const RsaPadding& padding) {
  return padding.mgf1_hash.empty() || padding.mgf1_hash == "same" ? DigestNameOf(padding.hash)
                                                                  : DigestNameOf(padding.mgf1_hash);
}

// Kind and size come first through CheckRsaKey; the private part is asked for only when
// needs_private is set. `what` begins the sentence, as in "Decryption needs a private key; this is
// a public key."
std::string CheckKey(const EVP_PKEY* key, bool needs_private, const char* what) {
  if (std::string bad = CheckRsaKey(key); !bad.empty()) return bad;
  if (needs_private && !IsPrivateKey(key))
    return std::string(what) + " needs a private key; this is a public key.";
  return {};
}

// Only PSS is refused, so PKCS#1 v1.5, OAEP and raw all pass on to the length checks.
std::string CheckEncryptionScheme(RsaScheme scheme) {
  if (scheme == RsaScheme::kPss)
    return "PSS is a signature scheme; encryption takes PKCS#1 v1.5, OAEP or raw.";
  return {};
}

// OAEP and raw are refused here, leaving PKCS#1 v1.5 and PSS.
std::string CheckSignatureScheme(RsaScheme scheme) {
  if (scheme != RsaScheme::kPkcs1 && scheme != RsaScheme::kPss)
    return std::string(SchemeName(scheme)) +
           " is an encryption scheme; signatures take PKCS#1 v1.5 or PSS.";
  return {};
}

// Raw RSA takes a number below n, at most k bytes, as k bytes.
std::string RawInput(const EVP_PKEY* key, std::span<const uint8_t> data, const char* what,
                     std::vector<uint8_t>& block) {
  // Left-pads data with zero bytes to exactly k bytes. For example, with k = 256 and 3 input
  // bytes, block becomes 253 zeros followed by those 3; empty data becomes all zeros, which is
  // below n.
  size_t k = ModulusBytes(key);
  if (data.size() > k)
    return std::string(what) + " has " + std::to_string(data.size()) + " bytes; raw RSA with " +
           "this key takes at most " + std::to_string(k) + ".";
  block.assign(k - data.size(), 0);
  block.insert(block.end(), data.begin(), data.end());
  // A full k-byte block can still be n or above, because n's top byte need not be 0xFF, so the
  // value is compared with n itself.
  Bn n = KeyBnParam(key, OSSL_PKEY_PARAM_RSA_N);
  if (BN_cmp(BnFromBytes(block).get(), n.get()) >= 0)
    return std::string(what) + " is not below n, as raw RSA needs.";
  return {};
}

std::string SetPadding(EVP_PKEY_CTX* ctx, const RsaPadding& padding) {
  // PKCS#1 v1.5 is the default mode; each other scheme overrides it, so kPkcs1 needs no branch of
  // its own.
  int mode = RSA_PKCS1_PADDING;
  if (padding.scheme == RsaScheme::kOaep) mode = RSA_PKCS1_OAEP_PADDING;
  if (padding.scheme == RsaScheme::kPss) mode = RSA_PKCS1_PSS_PADDING;
  if (padding.scheme == RsaScheme::kRaw) mode = RSA_NO_PADDING;
  bool ok = EVP_PKEY_CTX_set_rsa_padding(ctx, mode) == 1;
  if (padding.scheme == RsaScheme::kOaep) {
    ok = ok && EVP_PKEY_CTX_set_rsa_oaep_md_name(ctx, DigestNameOf(padding.hash), nullptr) == 1 &&
         EVP_PKEY_CTX_set_rsa_mgf1_md_name(ctx, Mgf1DigestOf(padding), nullptr) == 1;
    if (ok && !padding.label.empty()) {
      // libcrypto takes the label's buffer over.
      void* label = OPENSSL_memdup(padding.label.data(), padding.label.size());
      ok = label && EVP_PKEY_CTX_set0_rsa_oaep_label(ctx, label,
                                                     static_cast<int>(padding.label.size())) == 1;
      if (!ok) OPENSSL_free(label);
    }
  }
  // For PSS only MGF1 is set here. The signature digest comes from the DigestSign or DigestVerify
  // init in StartDigest, which sets the salt length after this call.
  if (padding.scheme == RsaScheme::kPss)
    ok = ok && EVP_PKEY_CTX_set_rsa_mgf1_md_name(ctx, Mgf1DigestOf(padding), nullptr) == 1;
  // The error queue is cleared on success and on failure alike, so no libcrypto error outlives the
  // call and the caller sees only this one sentence.
  ERR_clear_error();
  return ok ? std::string() : "libcrypto did not take these padding settings.";
}

// The version is checked at run time, not from the build headers. The result of set_params is
// ignored. With the parameter at 0, bad padding makes EVP_PKEY_decrypt fail, so RsaDecrypt reports
// it instead of returning a substitute. Only RsaDecrypt's PKCS#1 path calls this.
void TurnOffImplicitRejection(EVP_PKEY_CTX* ctx) {
  if (OpenSSL_version_num() < kImplicitRejectionVersion) return;
  unsigned int off = 0;
  OSSL_PARAM params[] = {OSSL_PARAM_construct_uint(kImplicitRejectionParam, &off),
                         OSSL_PARAM_construct_end()};
  EVP_PKEY_CTX_set_params(ctx, params);
}

RsaCrypted CryptRefused(std::string message) {
  RsaCrypted crypted;
  crypted.message = std::move(message);
  return crypted;
}

}  // namespace

// All three checks are evaluated before the loop runs, and the first non-empty message in list
// order is the one returned.
RsaCrypted RsaEncrypt(EVP_PKEY* key, const RsaPadding& padding, std::span<const uint8_t> data) {
  for (const std::string& bad : {CheckKey(key, false, "Encryption"),
                                 CheckEncryptionScheme(padding.scheme), CheckHashes(padding, true)})
    if (!bad.empty()) return CryptRefused(bad);
  size_t k = ModulusBytes(key);
  // Non-raw schemes pass the message as given; for raw, RawInput replaces block with the
  // zero-padded k-byte form.
  std::vector<uint8_t> block(data.begin(), data.end());
  if (padding.scheme == RsaScheme::kRaw) {
    if (std::string bad = RawInput(key, data, "The message", block); !bad.empty())
      return CryptRefused(bad);
  } else {
    // PKCS#1 v1.5 needs 11 bytes of padding and OAEP needs 2·hLen+2. For example, with k = 256,
    // PKCS#1 encrypts at most 245 bytes, and OAEP with SHA-256 (hLen 32) at most 190.
    size_t overhead = 11;
    if (padding.scheme == RsaScheme::kOaep)
      overhead = 2 * static_cast<size_t>(
                         EVP_MD_get_size(EVP_get_digestbyname(DigestNameOf(padding.hash)))) +
                 2;
    // Guards the subtraction when the padding does not fit at all. For example, a 512-bit key (k =
    // 64) with SHA-512 OAEP needs 130 bytes, so most is 0 rather than an unsigned wrap.
    size_t most = k > overhead ? k - overhead : 0;
    if (data.size() > most)
      return CryptRefused("The message has " + std::to_string(data.size()) + " bytes; " +
                          SchemeName(padding.scheme) + " with this key encrypts at most " +
                          std::to_string(most) + ".");
  }
  PKeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1) return CryptRefused("Encryption failed.");
  if (std::string bad = SetPadding(ctx.get(), padding); !bad.empty()) return CryptRefused(bad);
  RsaCrypted crypted;
  crypted.result.resize(k);
  // An RSA ciphertext is always k bytes; a length other than k from libcrypto is refused like any
  // failure.
  size_t length = k;
  if (EVP_PKEY_encrypt(ctx.get(), crypted.result.data(), &length, block.data(), block.size()) !=
          1 ||
      length != k) {
    ERR_clear_error();
    return CryptRefused("Encryption failed.");
  }
  return crypted;
}

RsaCrypted RsaDecrypt(EVP_PKEY* key, const RsaPadding& padding, std::span<const uint8_t> data) {
  for (const std::string& bad : {CheckKey(key, true, "Decryption"),
                                 CheckEncryptionScheme(padding.scheme), CheckHashes(padding, true)})
    if (!bad.empty()) return CryptRefused(bad);
  size_t k = ModulusBytes(key);
  std::vector<uint8_t> block(data.begin(), data.end());
  if (padding.scheme == RsaScheme::kRaw) {
    if (std::string bad = RawInput(key, data, "The ciphertext", block); !bad.empty())
      return CryptRefused(bad);
  } else if (data.size() != k) {
    return CryptRefused("The ciphertext has " + std::to_string(data.size()) +
                        " bytes; this key takes exactly " + std::to_string(k) + ".");
  }
  PKeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
  if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1) return CryptRefused("Decryption failed.");
  if (std::string bad = SetPadding(ctx.get(), padding); !bad.empty()) return CryptRefused(bad);
  if (padding.scheme == RsaScheme::kPkcs1) TurnOffImplicitRejection(ctx.get());
  // The plaintext is first written into SecretBytes sized k. Only the `length` bytes libcrypto
  // reports are then copied into the result.
  SecretBytes out(k);
  size_t length = k;
  if (EVP_PKEY_decrypt(ctx.get(), out.data(), &length, block.data(), block.size()) != 1) {
    ERR_clear_error();
    return CryptRefused(std::string("Decryption failed: the ciphertext is not ") +
                        SchemeName(padding.scheme) + " under this key with these settings.");
  }
  RsaCrypted crypted;
  crypted.result.assign(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length));
  return crypted;
}

namespace {

// A digest-sign or digest-verify context with the padding set; the message on failure.
std::string StartDigest(EVP_MD_CTX* md, EVP_PKEY* key, const RsaPadding& padding, bool sign) {
  // pctx is set by the init call to the context that md owns, so it is not freed here.
  EVP_PKEY_CTX* pctx = nullptr;
  const char* digest = DigestNameOf(padding.hash);
  int started = sign ? EVP_DigestSignInit_ex(md, &pctx, digest, nullptr, nullptr, key, nullptr)
                     : EVP_DigestVerifyInit_ex(md, &pctx, digest, nullptr, nullptr, key, nullptr);
  if (started != 1) {
    ERR_clear_error();
    return std::string("libcrypto does not take ") + padding.hash + " for RSA signatures.";
  }
  if (std::string bad = SetPadding(pctx, padding); !bad.empty()) return bad;
  if (padding.scheme == RsaScheme::kPss) {
    // A typed salt length is used as given. Otherwise signing uses the hash length and verifying
    // lets libcrypto recover the length from the signature.
    int salt = padding.salt_length ? *padding.salt_length
               : sign              ? RSA_PSS_SALTLEN_DIGEST
                                   : RSA_PSS_SALTLEN_AUTO;
    // Only a typed value is tested for being negative. The two defaults are themselves negative
    // special values, which must still reach libcrypto.
    if (salt < 0 && padding.salt_length) return "The salt length must be 0 or more.";
    if (EVP_PKEY_CTX_set_rsa_pss_saltlen(pctx, salt) != 1) {
      ERR_clear_error();
      return "libcrypto did not take the salt length " + std::to_string(salt) + ".";
    }
  }
  return {};
}

}  // namespace

RsaSigned RsaSign(EVP_PKEY* key, const RsaPadding& padding, std::span<const uint8_t> data) {
  RsaSigned signed_;
  for (const std::string& bad : {CheckKey(key, true, "Signing"),
                                 CheckSignatureScheme(padding.scheme), CheckHashes(padding, true)})
    if (!bad.empty()) {
      signed_.message = bad;
      return signed_;
    }
  MdCtx md(EVP_MD_CTX_new());
  // StartDigest's message becomes the result's message, so an empty string there means ok() and
  // signing goes on.
  signed_.message = StartDigest(md.get(), key, padding, true);
  if (!signed_.ok()) return signed_;
  size_t k = ModulusBytes(key);
  signed_.signature.resize(k);
  size_t length = k;
  // A size failure is reported as the key being too short. For example, PSS with SHA-512 and a
  // 64-byte salt needs 64+64+2 = 130 bytes, more than a 512-bit key's 64.
  if (EVP_DigestSign(md.get(), signed_.signature.data(), &length, data.data(), data.size()) != 1 ||
      length != k) {
    ERR_clear_error();
    // The buffer is emptied so a refused signing holds no partial bytes.
    signed_.signature.clear();
    signed_.message = std::string("Signing failed: the key is too short for ") +
                      SchemeName(padding.scheme) + " with " + padding.hash +
                      " and this salt length.";
  }
  return signed_;
}

RsaVerified RsaVerify(EVP_PKEY* key, const RsaPadding& padding, std::span<const uint8_t> data,
                      std::span<const uint8_t> signature) {
  RsaVerified verified;
  for (const std::string& bad : {CheckKey(key, false, "Verifying"),
                                 CheckSignatureScheme(padding.scheme), CheckHashes(padding, true)})
    if (!bad.empty()) {
      verified.message = bad;
      return verified;
    }
  size_t k = ModulusBytes(key);
  // The length is checked before libcrypto is called, so a wrong length gets its own message
  // instead of the generic non-verifying one.
  if (signature.size() != k) {
    verified.message = "The signature has " + std::to_string(signature.size()) +
                       " bytes; this key's signatures have exactly " + std::to_string(k) + ".";
    return verified;
  }
  MdCtx md(EVP_MD_CTX_new());
  verified.message = StartDigest(md.get(), key, padding, false);
  if (!verified.ok()) return verified;
  if (EVP_DigestVerify(md.get(), signature.data(), signature.size(), data.data(), data.size()) !=
      1) {
    ERR_clear_error();
    verified.message = "The signature does not verify under this key with these settings.";
    return verified;
  }
  verified.verdict = "valid";
  return verified;
}

}  // namespace tobri
