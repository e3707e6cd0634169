// EC and Ed25519 keys, ECDSA, ECDH and Ed25519 signatures through EVP_PKEY. libcrypto does every
// curve operation; the scalar and point checks here only choose the message.
#include "pubkey/ec.h"

#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/param_build.h>

#include "pubkey/hash_names.h"
#include "pubkey/key_io.h"
#include "pubkey/pem.h"

namespace tobri {

namespace {

// clang-format off
constexpr CurveInfo kCurves[] = {
    {"p256",      "P-256",     "prime256v1", 32},
    {"p384",      "P-384",     "secp384r1",  48},
    {"p521",      "P-521",     "secp521r1",  66},
    {"secp256k1", "secp256k1", "secp256k1",  32},
    {"ed25519",   "Ed25519",   nullptr,      32},
};
// clang-format on
constexpr size_t kEd25519SignatureBytes = 64;

struct GroupFree {
  void operator()(EC_GROUP* group) const { EC_GROUP_free(group); }
};
using Group = std::unique_ptr<EC_GROUP, GroupFree>;
struct PointFree {
  void operator()(EC_POINT* point) const { EC_POINT_free(point); }
};
using Point = std::unique_ptr<EC_POINT, PointFree>;
struct SigFree {
  void operator()(ECDSA_SIG* sig) const { ECDSA_SIG_free(sig); }
};
using Sig = std::unique_ptr<ECDSA_SIG, SigFree>;
struct ParamBldFree {
  void operator()(OSSL_PARAM_BLD* bld) const { OSSL_PARAM_BLD_free(bld); }
};
struct ParamFree {
  void operator()(OSSL_PARAM* params) const { OSSL_PARAM_free(params); }
};

Group GroupOf(const CurveInfo& curve) {
  return Group(EC_GROUP_new_by_curve_name(OBJ_sn2nid(curve.group)));
}

// A public key is written with its point uncompressed, whatever form it was read in.
void Uncompressed(EVP_PKEY* key) {
  if (EVP_PKEY_get_base_id(key) == EVP_PKEY_EC)
    EVP_PKEY_set_utf8_string_param(key, OSSL_PKEY_PARAM_EC_POINT_CONVERSION_FORMAT, "uncompressed");
}

PKey EcKeyFromParams(const CurveInfo& curve, const BIGNUM* scalar, std::span<const uint8_t> point) {
  std::unique_ptr<OSSL_PARAM_BLD, ParamBldFree> bld(OSSL_PARAM_BLD_new());
  OSSL_PARAM_BLD_push_utf8_string(bld.get(), OSSL_PKEY_PARAM_GROUP_NAME, curve.group, 0);
  OSSL_PARAM_BLD_push_octet_string(bld.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size());
  if (scalar) OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_PRIV_KEY, scalar);
  std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(bld.get()));
  PKeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
  EVP_PKEY* key = nullptr;
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &key, scalar ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY,
                        params.get()) != 1) {
    ERR_clear_error();
    return nullptr;
  }
  PKey owned(key);
  Uncompressed(owned.get());
  return owned;
}

EcKeyRead Refused(std::string message) {
  EcKeyRead read;
  read.message = std::move(message);
  return read;
}

EcKeyRead Made(PKey key, const CurveInfo& curve) {
  EcKeyRead read;
  if (!key) return Refused("libcrypto did not take the key.");
  read.key = std::move(key);
  read.curve = &curve;
  return read;
}

EcKeyRead FromPrivate(const CurveInfo& curve, std::span<const uint8_t> scalar) {
  if (IsEd25519(curve)) {
    if (scalar.size() != curve.size) return Refused("An Ed25519 private key has exactly 32 bytes.");
    return Made(
        PKey(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, scalar.data(), scalar.size())),
        curve);
  }
  Group group = GroupOf(curve);
  Bn d = BnFromBytes(scalar);
  if (BN_is_zero(d.get()) || BN_cmp(d.get(), EC_GROUP_get0_order(group.get())) >= 0)
    return Refused(std::string("The private key must be at least 1 and below the order of ") +
                   curve.display + ".");
  Point q(EC_POINT_new(group.get()));
  BnCtx ctx(BN_CTX_secure_new());
  std::vector<uint8_t> point(1 + 2 * curve.size);
  if (!EC_POINT_mul(group.get(), q.get(), d.get(), nullptr, nullptr, ctx.get()) ||
      EC_POINT_point2oct(group.get(), q.get(), POINT_CONVERSION_UNCOMPRESSED, point.data(),
                         point.size(), ctx.get()) != point.size())
    return Refused("libcrypto did not take the private key.");
  return Made(EcKeyFromParams(curve, d.get(), point), curve);
}

EcKeyRead FromPublic(const CurveInfo& curve, std::span<const uint8_t> point) {
  if (IsEd25519(curve)) {
    if (point.size() != curve.size) return Refused("An Ed25519 public key has exactly 32 bytes.");
    return Made(
        PKey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, point.data(), point.size())),
        curve);
  }
  if (point.size() == 1 && point[0] == 0x00)
    return Refused("The point at infinity is not a public key.");
  const bool full = !point.empty() && point[0] == 0x04 && point.size() == 1 + 2 * curve.size;
  const bool compressed =
      !point.empty() && (point[0] == 0x02 || point[0] == 0x03) && point.size() == 1 + curve.size;
  if (!full && !compressed)
    return Refused(std::string("A point on ") + curve.display + " is 04 and two coordinates of " +
                   std::to_string(curve.size) + " bytes, or 02 or 03 and one.");
  Group group = GroupOf(curve);
  Point q(EC_POINT_new(group.get()));
  if (!EC_POINT_oct2point(group.get(), q.get(), point.data(), point.size(), nullptr)) {
    ERR_clear_error();
    return Refused(std::string("The point is not on ") + curve.display + ".");
  }
  return Made(EcKeyFromParams(curve, nullptr, point), curve);
}

// A key text on the EC page: an EC key on a named curve of the page's, or an Ed25519 key.
EcKeyRead FromText(std::string_view text) {
  KeyRead key = ReadKey(text);
  if (!key.ok()) return Refused(key.message);
  const CurveInfo* curve = CurveOfKey(key.key.get());
  if (!curve) {
    int id = EVP_PKEY_get_base_id(key.key.get());
    if (id == EVP_PKEY_EC)
      return Refused("The key is on " + KeyKindName(key.key.get()).substr(3) +
                     ", which this page does not offer.");
    return Refused("The key is an " + KeyKindName(key.key.get()) +
                   " key; this page needs an EC or Ed25519 key.");
  }
  Uncompressed(key.key.get());
  EcKeyRead read = Made(std::move(key.key), *curve);
  read.structure = key.structure;
  return read;
}

std::string CurveMismatch(const CurveInfo& key, const CurveInfo& chosen, const char* whose) {
  if (&key == &chosen) return {};
  return std::string(whose) + " is on " + key.display + "; the curve chosen is " + chosen.display +
         ".";
}

}  // namespace

const CurveInfo* CurveNamed(std::string_view option) {
  for (const CurveInfo& curve : kCurves)
    if (option == curve.option) return &curve;
  return nullptr;
}

bool IsEd25519(const CurveInfo& curve) {
  return curve.group == nullptr;
}

const CurveInfo* CurveOfKey(const EVP_PKEY* key) {
  if (EVP_PKEY_get_base_id(key) == EVP_PKEY_ED25519) return CurveNamed("ed25519");
  if (EVP_PKEY_get_base_id(key) != EVP_PKEY_EC) return nullptr;
  char group[64] = {};
  size_t length = 0;
  if (EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group,
                                     &length) != 1)
    return nullptr;
  for (const CurveInfo& curve : kCurves)
    if (curve.group && OBJ_sn2nid(curve.group) == OBJ_sn2nid(group)) return &curve;
  return nullptr;
}

EcKeyRead ReadEcKey(const CurveInfo& chosen, std::string_view key_text,
                    std::span<const uint8_t> private_scalar, std::span<const uint8_t> public_point,
                    bool check_curve) {
  std::vector<EcKeyRead> given;
  if (!key_text.empty()) {
    given.push_back(FromText(key_text));
    if (given.back().ok() && check_curve) {
      std::string bad = CurveMismatch(*given.back().curve, chosen, "The key");
      if (!bad.empty()) return Refused(bad);
    }
  }
  if (!private_scalar.empty()) given.push_back(FromPrivate(chosen, private_scalar));
  if (!public_point.empty()) given.push_back(FromPublic(chosen, public_point));
  if (given.empty()) return Refused("Type a key, a private key or a public point.");
  for (const EcKeyRead& read : given)
    if (!read.ok()) return Refused(read.message);
  for (size_t i = 1; i < given.size(); ++i)
    if (EVP_PKEY_eq(given[0].key.get(), given[i].key.get()) != 1) {
      ERR_clear_error();
      return Refused(!key_text.empty() && public_point.empty()
                         ? "The key and the private key are not one key."
                     : !key_text.empty() && private_scalar.empty()
                         ? "The key and the public point are not one key."
                         : "The private key and the public point are not one key.");
    }
  // The most complete of them: a private key, if any was given.
  for (EcKeyRead& read : given)
    if (IsPrivateKey(read.key.get())) return std::move(read);
  return std::move(given[0]);
}

EcKeyRead ReadPeerKey(const CurveInfo& chosen, std::string_view text) {
  EcKeyRead peer;
  if (ReadPem(text).is_pem) {
    peer = FromText(text);
  } else {
    DerText der = ReadDerText(text, "The peer's key");
    if (!der.ok()) return Refused(der.message);
    if (der.der[0] == 0x30) {
      peer = FromText(text);
    } else {
      peer = FromPublic(chosen, der.der.span());
    }
  }
  if (!peer.ok()) return peer;
  if (std::string bad = CurveMismatch(*peer.curve, chosen, "The peer's key"); !bad.empty())
    return Refused(bad);
  return peer;
}

EcKeyFields EcFieldsOf(const EVP_PKEY* key) {
  EcKeyFields fields;
  const CurveInfo* curve = CurveOfKey(key);
  if (!curve) return fields;
  if (IsEd25519(*curve)) {
    size_t length = curve->size;
    fields.public_.resize(length);
    EVP_PKEY_get_raw_public_key(key, fields.public_.data(), &length);
    if (IsPrivateKey(key)) {
      fields.private_ = SecretBytes(curve->size);
      EVP_PKEY_get_raw_private_key(key, fields.private_.data(), &length);
    }
    return fields;
  }
  if (Bn d = KeyBnParam(key, OSSL_PKEY_PARAM_PRIV_KEY)) {
    fields.private_ = SecretBytes(curve->size);
    BN_bn2binpad(d.get(), fields.private_.data(), static_cast<int>(curve->size));
  }
  fields.public_.resize(1 + 2 * curve->size);
  size_t length = 0;
  EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY, fields.public_.data(),
                                  fields.public_.size(), &length);
  fields.public_.resize(length);
  return fields;
}

EcKeyRead GenerateEcKey(const CurveInfo& curve) {
  EVP_PKEY* key = IsEd25519(curve) ? EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")
                                   : EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", curve.group);
  if (!key) {
    ERR_clear_error();
    return Refused("The key could not be generated.");
  }
  PKey owned(key);
  Uncompressed(owned.get());
  return Made(std::move(owned), curve);
}

namespace {

std::string CheckSigning(const EVP_PKEY* key, std::string_view hash, bool needs_private,
                         const char* what) {
  const CurveInfo* curve = CurveOfKey(key);
  if (!curve) return "The key is an " + KeyKindName(key) + " key; this page needs an EC key.";
  if (needs_private && !IsPrivateKey(key))
    return std::string(what) + " needs a private key; this is a public key.";
  if (!IsEd25519(*curve) && !DigestNameOf(hash))
    return "The hash " + std::string(hash) + " is not offered.";
  return {};
}

// Starts a digest-sign or digest-verify context (no digest for Ed25519).
bool StartSigning(EVP_MD_CTX* md, EVP_PKEY* key, std::string_view hash, bool sign) {
  const char* digest = IsEd25519(*CurveOfKey(key)) ? nullptr : DigestNameOf(hash);
  int started = sign ? EVP_DigestSignInit_ex(md, nullptr, digest, nullptr, nullptr, key, nullptr)
                     : EVP_DigestVerifyInit_ex(md, nullptr, digest, nullptr, nullptr, key, nullptr);
  ERR_clear_error();
  return started == 1;
}

// r||s, each at the order's size (IEEE P1363), from the DER SEQUENCE of two INTEGERs.
std::vector<uint8_t> DerToRaw(std::span<const uint8_t> der, size_t size) {
  const unsigned char* data = der.data();
  Sig sig(d2i_ECDSA_SIG(nullptr, &data, static_cast<long>(der.size())));
  if (!sig) return {};
  const BIGNUM* r = nullptr;
  const BIGNUM* s = nullptr;
  ECDSA_SIG_get0(sig.get(), &r, &s);
  std::vector<uint8_t> raw = BnToBytesPadded(r, size);
  std::vector<uint8_t> s_bytes = BnToBytesPadded(s, size);
  raw.insert(raw.end(), s_bytes.begin(), s_bytes.end());
  return raw;
}

std::vector<uint8_t> RawToDer(std::span<const uint8_t> raw) {
  Sig sig(ECDSA_SIG_new());
  const size_t half = raw.size() / 2;
  BIGNUM* r = BN_bin2bn(raw.data(), static_cast<int>(half), nullptr);
  BIGNUM* s = BN_bin2bn(raw.data() + half, static_cast<int>(half), nullptr);
  ECDSA_SIG_set0(sig.get(), r, s);
  int length = i2d_ECDSA_SIG(sig.get(), nullptr);
  if (length <= 0) return {};
  std::vector<uint8_t> der(static_cast<size_t>(length));
  unsigned char* out = der.data();
  i2d_ECDSA_SIG(sig.get(), &out);
  return der;
}

}  // namespace

EcSigned EcSign(EVP_PKEY* key, std::string_view hash, SignatureFormat format,
                std::span<const uint8_t> data) {
  EcSigned signed_;
  signed_.message = CheckSigning(key, hash, true, "Signing");
  if (!signed_.ok()) return signed_;
  const CurveInfo& curve = *CurveOfKey(key);
  MdCtx md(EVP_MD_CTX_new());
  size_t length = 0;
  if (!StartSigning(md.get(), key, hash, true) ||
      EVP_DigestSign(md.get(), nullptr, &length, data.data(), data.size()) != 1) {
    ERR_clear_error();
    signed_.message = "Signing failed.";
    return signed_;
  }
  std::vector<uint8_t> signature(length);
  if (EVP_DigestSign(md.get(), signature.data(), &length, data.data(), data.size()) != 1) {
    ERR_clear_error();
    signed_.message = "Signing failed.";
    return signed_;
  }
  signature.resize(length);
  signed_.signature = IsEd25519(curve) || format == SignatureFormat::kDer
                          ? signature
                          : DerToRaw(signature, curve.size);
  return signed_;
}

EcVerified EcVerify(EVP_PKEY* key, std::string_view hash, SignatureFormat format,
                    std::span<const uint8_t> data, std::span<const uint8_t> signature) {
  EcVerified verified;
  verified.message = CheckSigning(key, hash, false, "Verifying");
  if (!verified.ok()) return verified;
  const CurveInfo& curve = *CurveOfKey(key);
  std::vector<uint8_t> encoded(signature.begin(), signature.end());
  if (IsEd25519(curve) && signature.size() != kEd25519SignatureBytes) {
    verified.message = "The signature has " + std::to_string(signature.size()) +
                       " bytes; Ed25519 signatures have exactly 64.";
    return verified;
  }
  if (!IsEd25519(curve) && format == SignatureFormat::kRaw) {
    if (signature.size() != 2 * curve.size) {
      verified.message = "The signature has " + std::to_string(signature.size()) +
                         " bytes; raw signatures on " + curve.display + " have exactly " +
                         std::to_string(2 * curve.size) + ".";
      return verified;
    }
    encoded = RawToDer(signature);
  }
  // libcrypto takes strict DER only: it encodes the signature it read again and compares.
  MdCtx md(EVP_MD_CTX_new());
  if (!StartSigning(md.get(), key, hash, false) ||
      EVP_DigestVerify(md.get(), encoded.data(), encoded.size(), data.data(), data.size()) != 1) {
    ERR_clear_error();
    verified.message = "The signature does not verify under this key.";
    return verified;
  }
  verified.verdict = "valid";
  return verified;
}

EcDerived EcDerive(EVP_PKEY* own, EVP_PKEY* peer) {
  EcDerived derived;
  const CurveInfo* curve = CurveOfKey(own);
  if (!curve) {
    derived.message = "The key is an " + KeyKindName(own) + " key; this page needs an EC key.";
  } else if (IsEd25519(*curve)) {
    derived.message =
        "Ed25519 has no key agreement; derive takes P-256, P-384, P-521 or secp256k1.";
  } else if (!IsPrivateKey(own)) {
    derived.message = "Deriving needs a private key; this is a public key.";
  } else if (CurveOfKey(peer) != curve) {
    derived.message = "The peer's key is not on the key's curve.";
  }
  if (!derived.ok()) return derived;
  PKeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, own, nullptr));
  size_t length = curve->size;
  derived.shared_secret = SecretBytes(length);
  if (!ctx || EVP_PKEY_derive_init(ctx.get()) != 1 ||
      EVP_PKEY_derive_set_peer_ex(ctx.get(), peer, 1) != 1 ||
      EVP_PKEY_derive(ctx.get(), derived.shared_secret.data(), &length) != 1 ||
      length != curve->size) {
    ERR_clear_error();
    derived.shared_secret.clear();
    derived.message = "The shared secret could not be derived with this peer's key.";
  }
  return derived;
}

}  // namespace tobri
