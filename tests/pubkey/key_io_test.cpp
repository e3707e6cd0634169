// Keys read and written: every structure read, written and read again gives the same key; the
// key field's refusals.
#include "pubkey/key_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "pubkey/rsa_key.h"
#include "tests/pubkey/command.h"
#include "tests/support/hex.h"
#include "tools/base64.h"

namespace tobri {
namespace {

using testing::BytesToHex;

PKey NewRsaKey() {
  return GenerateRsaKey(1024, std::vector<uint8_t>{0x01, 0x00, 0x01}).key;
}

std::string FieldsHex(const EVP_PKEY* key) {
  RsaKeyFields f = RsaFieldsOf(key);
  std::string all = std::to_string(f.bits) + " " + BytesToHex(f.n) + " " + BytesToHex(f.e);
  for (const SecretBytes* part : {&f.d, &f.p, &f.q, &f.dp, &f.dq, &f.qinv})
    all += " " + BytesToHex(std::vector<uint8_t>(part->begin(), part->end()));
  return all;
}

// The PEM's body as DER.
std::vector<uint8_t> PemDer(const std::string& pem) {
  std::string body;
  for (size_t start = 0; start < pem.size();) {
    size_t end = pem.find('\n', start);
    std::string line = pem.substr(start, end - start);
    if (line.rfind("-----", 0) != 0) body += line;
    start = end + 1;
  }
  return DecodeBase64(body).bytes;
}

TEST(KeyRoundTrip, EveryStructureGivesTheSameComponents) {
  PKey key = NewRsaKey();
  ASSERT_TRUE(key);
  const std::string all = FieldsHex(key.get());
  const std::string public_part =
      FieldsHex(ReadKey(WritePublicKeyPem(key.get(), PemForm::kPkcs8)).key.get());
  struct Written {
    std::string pem;
    const char* label;
    const char* structure;
    bool is_private;
  };
  const Written written[] = {
      {WritePrivateKeyPem(key.get(), PemForm::kPkcs8), "PRIVATE KEY", "pkcs8", true},
      {WritePrivateKeyPem(key.get(), PemForm::kTypeSpecific), "RSA PRIVATE KEY", "pkcs1-private",
       true},
      {WritePublicKeyPem(key.get(), PemForm::kPkcs8), "PUBLIC KEY", "spki", false},
      {WritePublicKeyPem(key.get(), PemForm::kTypeSpecific), "RSA PUBLIC KEY", "pkcs1-public",
       false},
  };
  for (const Written& w : written) {
    SCOPED_TRACE(w.structure);
    ASSERT_EQ(w.pem.rfind(std::string("-----BEGIN ") + w.label + "-----\n", 0), 0u) << w.pem;
    for (size_t start = 0; start < w.pem.size();) {  // 64-character lines
      size_t end = w.pem.find('\n', start);
      ASSERT_NE(end, std::string::npos);
      EXPECT_LE(end - start, 64u);
      start = end + 1;
    }
    const std::vector<uint8_t> der = PemDer(w.pem);
    const std::string hex = BytesToHex(der);
    const std::string base64 = EncodeBase64(der.data(), der.size());
    for (const std::string& text : {w.pem, "\n\n" + w.pem + "\n", hex, base64}) {
      KeyRead read = ReadKey(text);
      ASSERT_TRUE(read.ok()) << read.message;
      EXPECT_EQ(read.structure, w.structure);
      EXPECT_EQ(read.is_private, w.is_private);
      EXPECT_EQ(IsPrivateKey(read.key.get()), w.is_private);
      EXPECT_EQ(FieldsHex(read.key.get()), w.is_private ? all : public_part);
      // Written again in the other form and read back: the same key.
      for (PemForm form : {PemForm::kPkcs8, PemForm::kTypeSpecific}) {
        std::string again = w.is_private ? WritePrivateKeyPem(read.key.get(), form)
                                         : WritePublicKeyPem(read.key.get(), form);
        EXPECT_EQ(FieldsHex(ReadKey(again).key.get()), FieldsHex(read.key.get()));
      }
    }
  }
}

// The openssl command reads what is written and writes what is read: its PKCS#1 form of our
// PKCS#8 key is the PKCS#1 form we write.
TEST(KeyRoundTrip, OpensslConvertsAsWeDo) {
  PKey key = NewRsaKey();
  const std::string path = ::testing::TempDir() + "tobri_pubkey_oracle.pem";
  std::ofstream(path) << WritePrivateKeyPem(key.get(), PemForm::kPkcs8);
  const std::string out = testing::RunCommand("openssl rsa -traditional -in " + path);
  std::remove(path.c_str());
  EXPECT_EQ(out, WritePrivateKeyPem(key.get(), PemForm::kTypeSpecific));
}

TEST(KeyRead, RefusalsSaySoInOneSentence) {
  PKey key = NewRsaKey();
  const std::string pem = WritePrivateKeyPem(key.get(), PemForm::kPkcs8);
  const std::string pub = WritePublicKeyPem(key.get(), PemForm::kPkcs8);
  const std::vector<uint8_t> der = PemDer(pub);
  std::string relabelled = pub;
  relabelled.replace(relabelled.find("BEGIN PUBLIC"), 12, "BEGIN PRIVATE");
  relabelled.replace(relabelled.find("END PUBLIC"), 10, "END PRIVATE");
  std::string cut_end = pem.substr(0, pem.find("-----END"));
  std::string bad_char = pem;
  bad_char[40] = '*';
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"-----BEGIN ENCRYPTED PRIVATE KEY-----\nMIIB\n-----END ENCRYPTED PRIVATE KEY-----\n",
       "Encrypted private keys are not read; decrypt it first."},
      {"-----BEGIN RSA PRIVATE KEY-----\nProc-Type: 4,ENCRYPTED\n\nMIIB\n"
       "-----END RSA PRIVATE KEY-----\n",
       "Encrypted private keys are not read; decrypt it first."},
      {relabelled, "The PEM block labelled PRIVATE KEY does not hold that structure."},
      {cut_end, "The PEM block has no -----END PRIVATE KEY----- line."},
      {pem + "x\n", "The text outside the PEM block is not read; leave only the block."},
      {"Key:\n" + pem, "The text outside the PEM block is not read; leave only the block."},
      {bad_char, "The PEM body holds the character '*', which is not Base64."},
      {"-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n",
       "A certificate is not a key; its public key is shown on the X.509 page."},
      {BytesToHex(der) + "00",
       "The key has 1 byte after its DER element; only one element is read."},
      {BytesToHex(der).substr(0, 40), "The key is truncated: its DER says " +
                                          std::to_string(der.size() - 3) + " bytes; 17 remain."},
      {"300401020304",
       "The DER is not a key: PKCS#8, SubjectPublicKeyInfo, PKCS#1 or SEC 1 was expected."},
      {"30 0", "The key has an odd number of hex digits (3)."},
      {"", "The key is empty."},
  };
  for (const Case& c : cases) {
    KeyRead read = ReadKey(c.text);
    EXPECT_EQ(read.message, c.message) << c.text;
    EXPECT_FALSE(read.key);
  }
}

}  // namespace
}  // namespace tobri
