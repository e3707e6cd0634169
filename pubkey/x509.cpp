// X.509 fields through libcrypto's X509 functions; extensions as X509V3_EXT_print writes them.
#include "pubkey/x509.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/x509v3.h>

#include <ctime>

#include "pubkey/ec.h"
#include "pubkey/key_io.h"
#include "pubkey/pem.h"

namespace tobri {

namespace {

// Deleter so the memory BIO is freed on every return path of ExtensionValue.
struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};

// Each byte becomes two uppercase digits with no separator. For example, {0x0A, 0xFF} gives
// "0AFF".
std::string UpperHex(const unsigned char* bytes, size_t length) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (size_t i = 0; i < length; ++i) {
    hex.push_back(kDigits[bytes[i] >> 4]);
    hex.push_back(kDigits[bytes[i] & 15]);
  }
  return hex;
}

// The OID's long name, or its dotted form when libcrypto has no name for it.
std::string OidName(const ASN1_OBJECT* oid, bool short_name) {
  // short_name picks the short form used in names, such as "CN"; the long form is used for
  // algorithms and extensions. An unknown OID is written in dotted numeric form.
  int nid = OBJ_obj2nid(oid);
  if (nid != NID_undef) return short_name ? OBJ_nid2sn(nid) : OBJ_nid2ln(nid);
  char dotted[128] = {};
  OBJ_obj2txt(dotted, sizeof dotted, oid, 1);
  return dotted;
}

std::string EscapedValue(const ASN1_STRING* value) {
  unsigned char* utf8 = nullptr;
  // A value that cannot be converted to UTF-8 is shown as the hex of its raw bytes, unescaped.
  int length = ASN1_STRING_to_UTF8(&utf8, value);
  if (length < 0) {
    ERR_clear_error();
    return UpperHex(ASN1_STRING_get0_data(value), static_cast<size_t>(ASN1_STRING_length(value)));
  }
  std::string text;
  for (int i = 0; i < length; ++i) {
    char c = static_cast<char>(utf8[i]);
    if (std::string_view(",+\"\\<>;").find(c) != std::string_view::npos) text.push_back('\\');
    text.push_back(c);
  }
  OPENSSL_free(utf8);
  return text;
}

std::string TimeText(const ASN1_TIME* time) {
  std::tm tm = {};
  // An unreadable time gives an empty field; otherwise the broken-down time is printed with a
  // fixed UTC suffix.
  if (ASN1_TIME_to_tm(time, &tm) != 1) return {};
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return text;
}

std::string KeyType(const X509* cert) {
  EVP_PKEY* key = X509_get0_pubkey(cert);
  // The error queue is cleared because get0_pubkey can fail on a key libcrypto does not decode. In
  // that case the key type falls back to the name of the algorithm OID.
  ERR_clear_error();
  if (!key) {
    const ASN1_OBJECT* algorithm = nullptr;
    X509_PUBKEY_get0_param(const_cast<ASN1_OBJECT**>(&algorithm), nullptr, nullptr, nullptr,
                           X509_get_X509_PUBKEY(cert));
    return algorithm ? OidName(algorithm, false) : std::string();
  }
  switch (EVP_PKEY_get_base_id(key)) {
    case EVP_PKEY_RSA:
      return "RSA " + std::to_string(EVP_PKEY_get_bits(key)) + " bits";
    case EVP_PKEY_EC:
    case EVP_PKEY_ED25519:
      // EC and Ed25519 keys are named by their curve. A key whose curve is not found falls through
      // to the generic naming below.
      if (const CurveInfo* curve = CurveOfKey(key))
        return IsEd25519(*curve) ? "Ed25519" : std::string("EC ") + curve->display;
      break;
  }
  return OBJ_nid2ln(EVP_PKEY_get_base_id(key)) ? OBJ_nid2ln(EVP_PKEY_get_base_id(key))
                                               : EVP_PKEY_get0_type_name(key);
}

// One extension's value as OpenSSL prints it, lines joined by "; "; its DER in hex when
// libcrypto does not know the extension.
std::string ExtensionValue(X509_EXTENSION* extension) {
  std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
  if (X509V3_EXT_print(bio.get(), extension, 0, 0) != 1) {
    ERR_clear_error();
    const ASN1_OCTET_STRING* data = X509_EXTENSION_get_data(extension);
    return UpperHex(ASN1_STRING_get0_data(data), static_cast<size_t>(ASN1_STRING_length(data)));
  }
  char* printed = nullptr;
  long length = BIO_get_mem_data(bio.get(), &printed);
  std::string_view text(printed, static_cast<size_t>(length));
  std::string value;
  // Each printed line is trimmed, blank lines are dropped, and the rest are joined with "; ", so a
  // multi-line extension fits on one line.
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    if (!value.empty()) value += "; ";
    value += line;
  }
  return value;
}

std::string Fingerprint(const X509* cert, const EVP_MD* md) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // The digest covers the whole certificate's DER; a failure gives an empty fingerprint.
  if (X509_digest(cert, md, digest, &length) != 1) return {};
  return UpperHex(digest, length);
}

CertificateRead CertificateRefused(std::string message) {
  CertificateRead read;
  read.message = std::move(message);
  return read;
}

CertificateRead CertificateFromDer(std::span<const uint8_t> der) {
  // Trailing or missing bytes get the element check's own message. After that, d2i must also
  // consume all of der, or the bytes are not a certificate.
  if (std::string bad = CheckOneDerElement(der, "The certificate"); !bad.empty())
    return CertificateRefused(bad);
  const unsigned char* data = der.data();
  Certificate cert(d2i_X509(nullptr, &data, static_cast<long>(der.size())));
  ERR_clear_error();
  if (!cert || data != der.data() + der.size())
    return CertificateRefused("The DER is not an X.509 certificate.");
  CertificateRead read;
  read.cert = std::move(cert);
  return read;
}

}  // namespace

CertificateRead ReadCertificate(std::string_view text) {
  PemRead pem = ReadPem(text);
  if (!pem.ok()) return CertificateRefused(pem.message);
  if (pem.is_pem) {
    // Only a single CERTIFICATE block is accepted. An EC PARAMETERS block followed by another
    // counts as two blocks, and the message names the last block's label.
    if (pem.blocks.size() != 1 || pem.blocks[0].label != "CERTIFICATE")
      return CertificateRefused("The PEM block is labelled " + pem.blocks.back().label +
                                "; a certificate is labelled CERTIFICATE.");
    return CertificateFromDer(pem.blocks[0].der.span());
  }
  DerText der = ReadDerText(text, "The certificate");
  if (!der.ok()) return CertificateRefused(der.message);
  return CertificateFromDer(der.der.span());
}

std::string NameText(const X509_NAME* name) {
  std::string text;
  int previous_set = -1;
  for (int i = 0; i < X509_NAME_entry_count(name); ++i) {
    const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
    int set = X509_NAME_ENTRY_set(entry);
    // Entries in the same RDN set are joined with " + " and different RDNs with ", ", in stored
    // order. For example: "C=US, O=Example, CN=a + UID=b".
    if (i > 0) text += set == previous_set ? " + " : ", ";
    previous_set = set;
    text += OidName(X509_NAME_ENTRY_get_object(entry), true) + "=" +
            EscapedValue(X509_NAME_ENTRY_get_data(entry));
  }
  return text;
}

CertificateFields CertificateFieldsOf(const X509* cert) {
  CertificateFields f;
  f.subject = NameText(X509_get_subject_name(cert));
  f.issuer = NameText(X509_get_issuer_name(cert));
  if (BIGNUM* serial = ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert), nullptr)) {
    if (char* hex = BN_bn2hex(serial)) {
      f.serial = hex;
      OPENSSL_free(hex);
    }
    // BN_bn2hex writes zero as the single digit "0"; it is widened to "00" so that every serial is
    // shown in whole bytes.
    if (f.serial == "0") f.serial = "00";
    BN_free(serial);
  }
  // X509_get_version is zero-based, so a v3 certificate's stored 2 is shown as "3".
  f.version = std::to_string(X509_get_version(cert) + 1);
  const X509_ALGOR* algorithm = nullptr;
  X509_get0_signature(nullptr, &algorithm, cert);
  const ASN1_OBJECT* oid = nullptr;
  X509_ALGOR_get0(&oid, nullptr, nullptr, algorithm);
  f.signature_algorithm = OidName(oid, false);
  f.not_before = TimeText(X509_get0_notBefore(cert));
  f.not_after = TimeText(X509_get0_notAfter(cert));
  f.key_type = KeyType(cert);
  // The public key PEM is filled only when libcrypto decodes the key; the queue is cleared after,
  // whichever way it went.
  if (EVP_PKEY* key = X509_get0_pubkey(cert))
    f.public_key = WritePublicKeyPem(key, PemForm::kPkcs8);
  ERR_clear_error();
  // One line per extension, "name (critical): value" or "name: value". The final newline is
  // removed after the loop.
  for (int i = 0; i < X509_get_ext_count(cert); ++i) {
    X509_EXTENSION* extension = X509_get_ext(cert, i);
    f.extensions += OidName(X509_EXTENSION_get_object(extension), false);
    f.extensions += X509_EXTENSION_get_critical(extension) ? " (critical): " : ": ";
    f.extensions += ExtensionValue(extension) + "\n";
  }
  if (!f.extensions.empty()) f.extensions.pop_back();
  f.sha1_fingerprint = Fingerprint(cert, EVP_sha1());
  f.sha256_fingerprint = Fingerprint(cert, EVP_sha256());
  return f;
}

CertificateVerified VerifyCertificate(const X509* cert, std::string_view issuer_text) {
  CertificateVerified verified;
  const X509_ALGOR* outer = nullptr;
  X509_get0_signature(nullptr, &outer, cert);
  // The algorithm outside the signed part must match the one inside before any key is tried.
  if (X509_ALGOR_cmp(outer, X509_get0_tbs_sigalg(cert)) != 0) {
    verified.message = "The signature algorithm outside the signed part is not the one inside it.";
    return verified;
  }
  Certificate issuer_cert;
  PKey issuer_key;
  EVP_PKEY* key = nullptr;
  // With no issuer text the certificate is checked as self-signed with its own key. The duplicate
  // lets the name comparison below work in that case too.
  if (issuer_text.empty()) {
    key = X509_get0_pubkey(cert);
    issuer_cert.reset(X509_dup(cert));
  } else {
    // The issuer text is tried as a certificate first and then as a key. Only a certificate gives
    // an issuer name to compare.
    CertificateRead issuer = ReadCertificate(issuer_text);
    if (issuer.ok()) {
      issuer_cert = std::move(issuer.cert);
      key = X509_get0_pubkey(issuer_cert.get());
    } else {
      KeyRead read = ReadKey(issuer_text);
      if (!read.ok()) {
        verified.message = "The issuer is neither a certificate nor a public key.";
        return verified;
      }
      issuer_key = std::move(read.key);
      key = issuer_key.get();
    }
  }
  ERR_clear_error();
  if (!key) {
    verified.message = "The issuer's public key is not one libcrypto reads.";
    return verified;
  }
  if (X509_verify(const_cast<X509*>(cert), key) != 1) {
    ERR_clear_error();
    // When verification fails and the issuer's subject differs from the certificate's issuer name,
    // both names are shown. A bare key, or matching names, gets the general message.
    if (issuer_cert &&
        X509_NAME_cmp(X509_get_issuer_name(cert), X509_get_subject_name(issuer_cert.get())) != 0)
      verified.message = "The signature does not verify: the certificate's issuer is " +
                         NameText(X509_get_issuer_name(cert)) +
                         " and the given certificate's subject is " +
                         NameText(X509_get_subject_name(issuer_cert.get())) + ".";
    else
      verified.message = "The signature does not verify under the issuer's public key.";
    return verified;
  }
  verified.verdict = "valid";
  return verified;
}

}  // namespace tobri
