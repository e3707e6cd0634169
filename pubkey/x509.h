// X.509 certificates (RFC 5280) read through libcrypto: the fields as the X.509 page writes
// them, and whether a certificate was signed by a given key.
#pragma once

#include <openssl/x509.h>

#include <memory>
#include <string>
#include <string_view>

namespace tobri {

struct X509Free {
  void operator()(X509* cert) const { X509_free(cert); }
};
using Certificate = std::unique_ptr<X509, X509Free>;

struct CertificateRead {
  Certificate cert;
  std::string message;  // empty when read
  bool ok() const { return message.empty(); }
};

// PEM (label CERTIFICATE) or DER in hex or Base64, exactly one element.
CertificateRead ReadCertificate(std::string_view text);

// The fields, named as the page writes them.
struct CertificateFields {
  std::string subject, issuer;  // SN=value, joined by ", " (" + " inside one RDN)
  std::string serial;           // upper-case hex, whole bytes; "-" before a negative one
  std::string version;          // 1, 2 or 3
  std::string signature_algorithm;
  std::string not_before, not_after;  // YYYY-MM-DD HH:MM:SS UTC
  std::string key_type;               // RSA 2048 bits, EC P-256, Ed25519, ...
  std::string public_key;             // PUBLIC KEY PEM
  std::string extensions;             // NAME[ (critical)]: VALUE, one line each
  std::string sha1_fingerprint, sha256_fingerprint;
};
CertificateFields CertificateFieldsOf(const X509* cert);

// A distinguished name as `subject` and `issuer` write it (RFC 4514's escapes).
std::string NameText(const X509_NAME* name);

struct CertificateVerified {
  std::string verdict;  // "valid", or empty with a message
  std::string message;
  bool ok() const { return message.empty(); }
};

// Whether the certificate's signature verifies under the issuer's public key, from issuer_text
// (a certificate or a public key; empty: the certificate itself), with the outer signature
// algorithm the same as the one inside the signed part. Nothing else is checked.
CertificateVerified VerifyCertificate(const X509* cert, std::string_view issuer_text);

}  // namespace tobri
