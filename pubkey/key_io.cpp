// Keys read through OSSL_DECODER, one structure at a time, and written through OSSL_ENCODER.
#include "pubkey/key_io.h"

#include <openssl/core_names.h>
#include <openssl/decoder.h>
#include <openssl/encoder.h>
#include <openssl/err.h>
#include <openssl/objects.h>

#include <vector>

#include "pubkey/pem.h"

namespace tobri {

namespace {

// Deleters that let unique_ptr free the decoder context on every return path of Decode.
struct DecoderFree {
  void operator()(OSSL_DECODER_CTX* ctx) const { OSSL_DECODER_CTX_free(ctx); }
};
// Deleter that lets unique_ptr free the encoder context on every return path of Encode.
struct EncoderFree {
  void operator()(OSSL_ENCODER_CTX* ctx) const { OSSL_ENCODER_CTX_free(ctx); }
};

// One structure the DER may hold, and what libcrypto's decoders call it.
struct DerStructure {
  const char* name;       // as `structure` writes it
  const char* pem_label;  // the PEM label that holds it
  const char* decoder;    // OSSL_DECODER's structure name
  const char* key_type;   // null: any
  // The key part the decoder is asked for: the whole key pair for the private structures, only the
  // public key for the public ones.
  int selection;
  // Finish copies this into KeyRead.is_private.
  bool is_private;
};
// ReadKey takes the first entry whose pem_label matches the block's label, and the labels are
// distinct. StructureOf looks entries up by name, so each name must stay unique.
constexpr DerStructure kStructures[] = {
    {"pkcs8", "PRIVATE KEY", "PrivateKeyInfo", nullptr, EVP_PKEY_KEYPAIR, true},
    {"spki", "PUBLIC KEY", "SubjectPublicKeyInfo", nullptr, EVP_PKEY_PUBLIC_KEY, false},
    {"pkcs1-private", "RSA PRIVATE KEY", "type-specific", "RSA", EVP_PKEY_KEYPAIR, true},
    {"pkcs1-public", "RSA PUBLIC KEY", "type-specific", "RSA", EVP_PKEY_PUBLIC_KEY, false},
    {"sec1", "EC PRIVATE KEY", "type-specific", "EC", EVP_PKEY_KEYPAIR, true},
};

// The tag of each element inside the outer SEQUENCE (the first three at most), from DER already
// checked to be one whole element; the element count stops at a malformed length.
std::vector<uint8_t> InnerTags(std::span<const uint8_t> der) {
  std::vector<uint8_t> tags;
  // Skips the outer header. The short form is two bytes; the long form adds its count of length
  // bytes. For example, 30 82 01 22 puts the first inner element at offset 4.
  size_t at = der[1] < 0x80 ? 2 : 2 + (der[1] & 0x7Fu);
  // at + 2 guarantees a tag and a first length byte exist. Three tags are all that StructureOf
  // needs.
  while (at + 2 <= der.size() && tags.size() < 3) {
    tags.push_back(der[at]);
    size_t length = der[at + 1];
    size_t header = 2;
    if (length >= 0x80) {
      size_t count = length & 0x7F;
      // An indefinite length (count 0), more than four length bytes, or length bytes past the end
      // stop the scan. The tags gathered so far are kept.
      if (count == 0 || count > 4 || at + 2 + count > der.size()) break;
      length = 0;
      for (size_t i = 0; i < count; ++i) length = (length << 8) | der[at + 2 + i];
      header += count;
    }
    // Steps past this element; for example, 02 01 00 moves at by 3. A length that runs past the
    // end fails the loop test on the next round.
    at += header + length;
  }
  return tags;
}

// Which of kStructures the DER's shape is: SubjectPublicKeyInfo starts with the algorithm's
// SEQUENCE; PKCS#8 has a version INTEGER, then a SEQUENCE; SEC 1 a version, then an OCTET
// STRING; PKCS#1 INTEGERs only, two of them for a public key. libcrypto's decoders do not tell
// these apart themselves (a PrivateKeyInfo decoder also takes an RSAPrivateKey).
const DerStructure* StructureOf(std::span<const uint8_t> der) {
  // der[0] and der[1] are readable because both callers have already passed the DER through
  // CheckOneDerElement.
  if (der[0] != 0x30) return nullptr;
  std::vector<uint8_t> tags = InnerTags(der);
  const char* name = nullptr;
  // The tests are exclusive on the first tags, so at most one name is set. An RSAPrivateKey's
  // version, n and e give 02 02 02 (three tags, since the scan stops at three) and so
  // pkcs1-private. An RSAPublicKey's n and e give exactly 02 02.
  if (tags.size() >= 2 && tags[0] == 0x30) name = "spki";
  if (tags.size() >= 2 && tags[0] == 0x02 && tags[1] == 0x30) name = "pkcs8";
  if (tags.size() >= 2 && tags[0] == 0x02 && tags[1] == 0x04) name = "sec1";
  if (tags.size() == 2 && tags[0] == 0x02 && tags[1] == 0x02) name = "pkcs1-public";
  if (tags.size() == 3 && tags[0] == 0x02 && tags[1] == 0x02 && tags[2] == 0x02)
    name = "pkcs1-private";
  for (const DerStructure& structure : kStructures)
    if (name && std::string_view(structure.name) == name) return &structure;
  return nullptr;
}

// The whole of der as the one structure, or null.
PKey Decode(std::span<const uint8_t> der, const DerStructure& structure) {
  EVP_PKEY* key = nullptr;
  std::unique_ptr<OSSL_DECODER_CTX, DecoderFree> ctx(OSSL_DECODER_CTX_new_for_pkey(
      &key, "DER", structure.decoder, structure.key_type, structure.selection, nullptr, nullptr));
  if (!ctx) return nullptr;
  const unsigned char* data = der.data();
  size_t left = der.size();
  // The decoder advances data and shrinks left; left must reach zero, so trailing bytes refuse the
  // key.
  int decoded = OSSL_DECODER_from_data(ctx.get(), &data, &left);
  // Empties libcrypto's error queue whether decoding worked or not, so a failed attempt leaves
  // nothing queued for later calls.
  ERR_clear_error();
  // Ownership is taken before the checks, so a key produced alongside a failure or leftover bytes
  // is still freed.
  PKey owned(key);
  if (decoded != 1 || left != 0) return nullptr;
  return owned;
}

// The curve's name as the pages write it, from libcrypto's group name; empty for another.
std::string CurveName(const EVP_PKEY* key) {
  char group[64] = {};
  size_t length = 0;
  // A failed query returns empty, which CheckNamedCurve treats as a key with no named curve.
  if (EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group,
                                     &length) != 1)
    return {};
  std::string name(group, length);
  // OpenSSL's and NIST's spellings both map to the page's name. Any other group, such as
  // secp256k1, comes back exactly as libcrypto names it.
  if (name == "prime256v1" || name == "P-256") return "P-256";
  if (name == "secp384r1" || name == "P-384") return "P-384";
  if (name == "secp521r1" || name == "P-521") return "P-521";
  return name;
}

// Keys that are not EC pass with an empty message. An EC key is refused if it was decoded from
// explicit parameters or has no group name. If the parameter query fails, explicit_params stays 0
// and only the group-name test remains.
std::string CheckNamedCurve(const EVP_PKEY* key) {
  if (EVP_PKEY_get_base_id(key) != EVP_PKEY_EC) return {};
  int explicit_params = 0;
  EVP_PKEY_get_int_param(key, OSSL_PKEY_PARAM_EC_DECODED_FROM_EXPLICIT_PARAMS, &explicit_params);
  if (explicit_params != 0 || CurveName(key).empty())
    return "The key spells out its curve's parameters; only keys on a named curve are read.";
  return {};
}

// An EC PARAMETERS block names a curve by its OID: it must be the key's.
std::string CheckEcParameters(std::span<const uint8_t> der, const EVP_PKEY* key) {
  const unsigned char* data = der.data();
  // Parses the block as a bare OBJECT IDENTIFIER. On failure oid is null and nid is NID_undef,
  // which the test below refuses.
  ASN1_OBJECT* oid = d2i_ASN1_OBJECT(nullptr, &data, static_cast<long>(der.size()));
  int nid = oid ? OBJ_obj2nid(oid) : NID_undef;
  ASN1_OBJECT_free(oid);
  char group[64] = {};
  size_t length = 0;
  // Refuses an unknown OID, a key that is not EC, or a key group whose short name maps to another
  // NID. For example, prime256v1 on both sides gives equal NIDs.
  if (nid == NID_undef || EVP_PKEY_get_base_id(key) != EVP_PKEY_EC ||
      EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group,
                                     &length) != 1 ||
      OBJ_sn2nid(group) != nid)
    return "The EC PARAMETERS block names another curve than the key's.";
  return {};
}

// The common end of both read paths. The named-curve check runs before the key is stored, so a
// refused key is freed here and read.key stays null beside the message.
KeyRead Finish(PKey key, const DerStructure& structure) {
  KeyRead read;
  read.message = CheckNamedCurve(key.get());
  if (!read.ok()) return read;
  read.key = std::move(key);
  read.structure = structure.name;
  read.is_private = structure.is_private;
  return read;
}

// Writes PEM in the given structure. An encoder context with no encoders means libcrypto has none
// for this key type and structure, and empty is returned then.
std::string Encode(const EVP_PKEY* key, int selection, const char* structure) {
  std::unique_ptr<OSSL_ENCODER_CTX, EncoderFree> ctx(
      OSSL_ENCODER_CTX_new_for_pkey(key, selection, "PEM", structure, nullptr));
  unsigned char* data = nullptr;
  size_t length = 0;
  if (!ctx || OSSL_ENCODER_CTX_get_num_encoders(ctx.get()) == 0 ||
      OSSL_ENCODER_to_data(ctx.get(), &data, &length) != 1) {
    ERR_clear_error();
    return {};
  }
  std::string pem(reinterpret_cast<const char*>(data), length);
  // The buffer is zeroed before it is freed, since a private key's PEM passes through it.
  OPENSSL_clear_free(data, length);
  return pem;
}

}  // namespace

KeyRead ReadKeyDer(std::span<const uint8_t> der) {
  KeyRead read;
  // This check must come first: StructureOf and InnerTags read the outer header and rely on it
  // being one whole element.
  read.message = CheckOneDerElement(der, "The key");
  if (!read.ok()) return read;
  const DerStructure* structure = StructureOf(der);
  if (structure) {
    if (PKey key = Decode(der, *structure)) return Finish(std::move(key), *structure);
  }
  // The same message is given whether the shape matched no structure or the decoder refused it.
  read.message =
      "The DER is not a key: PKCS#8, SubjectPublicKeyInfo, PKCS#1 or SEC 1 was expected.";
  return read;
}

KeyRead ReadKey(std::string_view text) {
  KeyRead read;
  PemRead pem = ReadPem(text);
  if (!pem.ok()) {
    read.message = pem.message;
    return read;
  }
  // Text with no BEGIN line anywhere is taken as DER in hex or Base64.
  if (!pem.is_pem) {
    DerText der = ReadDerText(text, "The key");
    if (!der.ok()) {
      read.message = der.message;
      return read;
    }
    return ReadKeyDer(der.der.span());
  }
  // ReadPem lets only a single EC PARAMETERS block come before another block. So with two blocks,
  // the first holds parameters and the last holds the key.
  const PemBlock& block = pem.blocks.back();
  if (pem.blocks.size() > 1 && block.label != "EC PRIVATE KEY") {
    read.message = "An EC PARAMETERS block may only come before an EC PRIVATE KEY block.";
    return read;
  }
  for (const DerStructure& structure : kStructures) {
    if (block.label != structure.pem_label) continue;
    read.message = CheckOneDerElement(block.der.span(), "The key");
    if (!read.ok()) return read;
    // The label chooses the structure, and the DER's shape must agree with it. For example, an
    // RSAPrivateKey under PRIVATE KEY is refused, even though the PrivateKeyInfo decoder would
    // take it.
    PKey key =
        StructureOf(block.der.span()) == &structure ? Decode(block.der.span(), structure) : nullptr;
    if (!key) {
      read.message = "The PEM block labelled " + block.label + " does not hold that structure.";
      return read;
    }
    if (pem.blocks.size() > 1) {
      // The parameters block must name the same curve as the decoded key.
      read.message = CheckEcParameters(pem.blocks.front().der.span(), key.get());
      if (!read.ok()) return read;
    }
    return Finish(std::move(key), structure);
  }
  // Reached only when no entry of kStructures has the block's label.
  if (block.label == "CERTIFICATE")
    read.message = "A certificate is not a key; its public key is shown on the X.509 page.";
  else
    read.message = "A PEM block labelled " + block.label + " is not a key this page reads.";
  return read;
}

std::string WritePrivateKeyPem(const EVP_PKEY* key, PemForm form) {
  // Only RSA and EC get their own structure, PKCS#1 and SEC 1. RSA-PSS and every other type fall
  // back to PKCS#8.
  if (form == PemForm::kTypeSpecific) {
    int id = EVP_PKEY_get_base_id(key);
    if (id == EVP_PKEY_RSA || id == EVP_PKEY_EC)
      return Encode(key, EVP_PKEY_KEYPAIR, "type-specific");
  }
  return Encode(key, EVP_PKEY_KEYPAIR, "PrivateKeyInfo");
}

std::string WritePublicKeyPem(const EVP_PKEY* key, PemForm form) {
  // Only RSA has a type-specific public structure here. An EC public key is written as
  // SubjectPublicKeyInfo in both forms.
  if (form == PemForm::kTypeSpecific && EVP_PKEY_get_base_id(key) == EVP_PKEY_RSA)
    return Encode(key, EVP_PKEY_PUBLIC_KEY, "type-specific");
  return Encode(key, EVP_PKEY_PUBLIC_KEY, "SubjectPublicKeyInfo");
}

// RSA and RSA-PSS keys count as private when they hold d, and EC keys when they hold the private
// scalar. Any other type, such as Ed25519, counts as private when a length-only query for its
// private octet string reports more than zero bytes.
bool IsPrivateKey(const EVP_PKEY* key) {
  switch (EVP_PKEY_get_base_id(key)) {
    case EVP_PKEY_RSA:
    case EVP_PKEY_RSA_PSS:
      return KeyBnParam(key, OSSL_PKEY_PARAM_RSA_D) != nullptr;
    case EVP_PKEY_EC:
      return KeyBnParam(key, OSSL_PKEY_PARAM_PRIV_KEY) != nullptr;
    default: {
      size_t length = 0;
      return EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PRIV_KEY, nullptr, 0, &length) ==
                 1 &&
             length > 0;
    }
  }
}

std::string KeyKindName(const EVP_PKEY* key) {
  switch (EVP_PKEY_get_base_id(key)) {
    case EVP_PKEY_RSA:
      return "RSA";
    case EVP_PKEY_RSA_PSS:
      return "RSA-PSS";
    case EVP_PKEY_EC:
      // The curve comes from CurveName, so an EC key with no readable group name reads as "EC "
      // with nothing after it.
      return "EC " + CurveName(key);
    case EVP_PKEY_ED25519:
      return "Ed25519";
    default:
      return EVP_PKEY_get0_type_name(key) ? EVP_PKEY_get0_type_name(key) : "unknown";
  }
}

}  // namespace tobri
