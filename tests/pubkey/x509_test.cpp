// X.509 certificates made by the openssl command: the fields equal what `openssl x509` prints,
// and verification answers whether the certificate was signed by the given key.
#include "pubkey/x509.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "pubkey/key_io.h"
#include "tests/pubkey/command.h"

namespace tobri {
namespace {

using testing::RunCommand;

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The value after "name=" on the line of `openssl x509 -noout -<option>`, without its LF.
std::string OpensslValue(const std::string& path, const std::string& option) {
  std::string out = RunCommand("openssl x509 -noout -in " + path + " -" + option);
  out = out.substr(out.find('=') + 1);
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

class CertificateFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = ::testing::TempDir() + "tobri_x509_";
    const std::string d = dir_;
    RunCommand("openssl req -x509 -newkey rsa:2048 -nodes -keyout " + d +
               "ca.key -subj "
               "'/C=DE/O=Tobri Test/CN=Test CA' -days 3650 -addext "
               "'basicConstraints=critical,CA:TRUE,pathlen:0' -addext "
               "'keyUsage=critical,digitalSignature,keyCertSign,cRLSign' -out " +
               d + "ca.pem");
    RunCommand("openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout " + d +
               "leaf.key -subj '/C=DE/O=Tobri, Inc./OU=A\\+B/CN=leaf+serialNumber=7' -out " + d +
               "leaf.csr");
    RunCommand(
        "printf 'subjectAltName=DNS:example.com,IP:192.0.2.1\\nextendedKeyUsage=serverAuth\\n' > " +
        d + "leaf.ext");
    RunCommand("openssl x509 -req -in " + d + "leaf.csr -CA " + d + "ca.pem -CAkey " + d +
               "ca.key -set_serial 0x00FF01 -days 30 -extfile " + d + "leaf.ext -out " + d +
               "leaf.pem");
    RunCommand("openssl req -x509 -newkey ed25519 -nodes -keyout " + d +
               "ed.key -subj '/CN=ed' -out " + d + "ed.pem");
    RunCommand(
        "openssl req -x509 -newkey rsa:2048 -sigopt rsa_padding_mode:pss -sha256 -nodes "
        "-keyout " +
        d + "pss.key -subj '/CN=pss' -out " + d + "pss.pem");
  }
  static void TearDownTestSuite() {
    for (const char* name : {"ca.key", "ca.pem", "leaf.key", "leaf.csr", "leaf.ext", "leaf.pem",
                             "ed.key", "ed.pem", "pss.key", "pss.pem"})
      std::remove((dir_ + name).c_str());
  }
  static Certificate Read(const std::string& name) {
    CertificateRead read = ReadCertificate(ReadFile(dir_ + name));
    EXPECT_TRUE(read.ok()) << name << ": " << read.message;
    return std::move(read.cert);
  }
  static std::string dir_;
};
std::string CertificateFixture::dir_;

TEST_F(CertificateFixture, FieldsAsOpensslPrintsThem) {
  Certificate ca = Read("ca.pem"), leaf = Read("leaf.pem");
  ASSERT_TRUE(ca && leaf);
  CertificateFields f = CertificateFieldsOf(ca.get());
  EXPECT_EQ(f.subject, "C=DE, O=Tobri Test, CN=Test CA");
  EXPECT_EQ(f.issuer, f.subject);
  EXPECT_EQ(f.version, "3");
  EXPECT_EQ(f.signature_algorithm, "sha256WithRSAEncryption");
  EXPECT_EQ(f.key_type, "RSA 2048 bits");
  EXPECT_NE(f.extensions.find("X509v3 Basic Constraints (critical): CA:TRUE, pathlen:0\n"
                              "X509v3 Key Usage (critical): Digital Signature, Certificate Sign, "
                              "CRL Sign"),
            std::string::npos)
      << f.extensions;
  EXPECT_EQ(f.public_key, RunCommand("openssl x509 -noout -pubkey -in " + dir_ + "ca.pem"));

  CertificateFields l = CertificateFieldsOf(leaf.get());
  // A multi-valued RDN in its DER order (a SET OF sorts its members by their encoding).
  EXPECT_EQ(l.subject, "C=DE, O=Tobri\\, Inc., OU=A\\+B, serialNumber=7 + CN=leaf");
  EXPECT_EQ(l.issuer, "C=DE, O=Tobri Test, CN=Test CA");
  EXPECT_EQ(l.serial, "FF01");
  EXPECT_EQ(l.serial, OpensslValue(dir_ + "leaf.pem", "serial"));
  EXPECT_EQ(l.key_type, "EC P-256");
  EXPECT_NE(l.extensions.find("X509v3 Subject Alternative Name: DNS:example.com, IP "
                              "Address:192.0.2.1"),
            std::string::npos)
      << l.extensions;
  EXPECT_NE(l.extensions.find("X509v3 Extended Key Usage: TLS Web Server Authentication"),
            std::string::npos);
  for (const char* name : {"ca.pem", "leaf.pem"}) {
    Certificate cert = Read(name);
    CertificateFields c = CertificateFieldsOf(cert.get());
    std::string sha1 = OpensslValue(dir_ + name, "fingerprint -sha1");
    std::string sha256 = OpensslValue(dir_ + name, "fingerprint -sha256");
    std::erase(sha1, ':');
    std::erase(sha256, ':');
    EXPECT_EQ(c.sha1_fingerprint, sha1);
    EXPECT_EQ(c.sha256_fingerprint, sha256);
    // The dates, as `openssl x509 -dates` gives them with ISO 8601 dates.
    EXPECT_EQ(c.not_before.size(), 23u);
    std::string not_after =
        RunCommand("openssl x509 -noout -enddate -dateopt iso_8601 -in " + dir_ + name);
    if (!not_after.empty()) {  // the option came with OpenSSL 3.0
      not_after = not_after.substr(not_after.find('=') + 1, 19);
      EXPECT_EQ(c.not_after.substr(0, 19), not_after);
    }
  }
  EXPECT_EQ(CertificateFieldsOf(Read("ed.pem").get()).key_type, "Ed25519");
  EXPECT_EQ(CertificateFieldsOf(Read("ed.pem").get()).signature_algorithm, "ED25519");
  EXPECT_EQ(CertificateFieldsOf(Read("pss.pem").get()).signature_algorithm, "rsassaPss");
}

TEST_F(CertificateFixture, VerifyAnswersWhetherThatKeySignedIt) {
  Certificate ca = Read("ca.pem"), leaf = Read("leaf.pem"), ed = Read("ed.pem"),
              pss = Read("pss.pem");
  const std::string ca_pem = ReadFile(dir_ + "ca.pem");
  EXPECT_EQ(VerifyCertificate(ca.get(), "").verdict, "valid");
  EXPECT_EQ(VerifyCertificate(ed.get(), "").verdict, "valid");
  EXPECT_EQ(VerifyCertificate(pss.get(), "").verdict, "valid");
  EXPECT_EQ(VerifyCertificate(leaf.get(), ca_pem).verdict, "valid");
  EXPECT_EQ(VerifyCertificate(leaf.get(), CertificateFieldsOf(ca.get()).public_key).verdict,
            "valid");
  EXPECT_EQ(VerifyCertificate(leaf.get(), "").message,
            "The signature does not verify: the certificate's issuer is C=DE, O=Tobri Test, "
            "CN=Test CA and the given certificate's subject is C=DE, O=Tobri\\, Inc., OU=A\\+B, "
            "serialNumber=7 + CN=leaf.");
  EXPECT_EQ(VerifyCertificate(leaf.get(), ReadFile(dir_ + "pss.pem")).verdict, "");
}

TEST(CertificateRead, Refusals) {
  EXPECT_EQ(ReadCertificate("-----BEGIN PUBLIC KEY-----\nMAA=\n-----END PUBLIC KEY-----\n").message,
            "The PEM block is labelled PUBLIC KEY; a certificate is labelled CERTIFICATE.");
  EXPECT_EQ(ReadCertificate("3003020101").message, "The DER is not an X.509 certificate.");
  EXPECT_EQ(ReadCertificate("300302010100").message,
            "The certificate has 1 byte after its DER element; only one element is read.");
}

}  // namespace
}  // namespace tobri
