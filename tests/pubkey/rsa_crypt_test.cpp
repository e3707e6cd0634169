// RSA encryption and signatures: Wycheproof's cases (tests/vectors/publickey), every valid case
// valid and every invalid one refused; round trips for every scheme; the length refusals.
#include "pubkey/rsa_crypt.h"

#include <gtest/gtest.h>

#include "pubkey/key_io.h"
#include "pubkey/rsa_key.h"
#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

using testing::BytesToHex;
using testing::HexToBytes;

RsaScheme SchemeNamed(const std::string& name) {
  if (name == "oaep") return RsaScheme::kOaep;
  if (name == "pss") return RsaScheme::kPss;
  if (name == "raw") return RsaScheme::kRaw;
  return RsaScheme::kPkcs1;
}

RsaPadding PaddingOf(const nlohmann::json& inputs) {
  RsaPadding padding;
  padding.scheme = SchemeNamed(inputs.value("scheme", "pkcs1"));
  padding.hash = inputs.value("hash", "sha256");
  padding.mgf1_hash = inputs.value("mgf1_hash", "");
  padding.label = HexToBytes(inputs.value("label", ""));
  std::string salt = inputs.value("salt_length", "");
  if (!salt.empty()) padding.salt_length = std::stoi(salt);
  return padding;
}

class RsaWycheproof : public ::testing::TestWithParam<const char*> {};

TEST_P(RsaWycheproof, EveryCaseAsExpected) {
  const nlohmann::json file = testing::LoadVectorFile(std::string("publickey/") + GetParam());
  for (const nlohmann::json& test : file["cases"]) {
    SCOPED_TRACE(test["id"].get<std::string>());
    const nlohmann::json& inputs = test["inputs"];
    KeyRead key = ReadKey(inputs["key"].get<std::string>());
    ASSERT_TRUE(key.ok()) << key.message;
    const bool valid = test["expected"]["result"] == "valid";
    const testing::Bytes data = HexToBytes(inputs["data"].get<std::string>());
    if (test["function"] == "rsa_verify") {
      RsaVerified verified = RsaVerify(key.key.get(), PaddingOf(inputs), data,
                                       HexToBytes(inputs["signature"].get<std::string>()));
      EXPECT_EQ(verified.ok(), valid) << verified.message;
      EXPECT_EQ(verified.verdict, valid ? "valid" : "");
    } else {
      RsaCrypted decrypted = RsaDecrypt(key.key.get(), PaddingOf(inputs), data);
      EXPECT_EQ(decrypted.ok(), valid) << decrypted.message;
      if (valid) {
        EXPECT_EQ(BytesToHex(decrypted.result), test["expected"]["message"].get<std::string>());
      } else {
        EXPECT_TRUE(decrypted.result.empty());
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, RsaWycheproof,
                         ::testing::Values("rsa_pkcs1_verify.json", "rsa_pss_verify.json",
                                           "rsa_oaep_decrypt.json", "rsa_pkcs1_decrypt.json"));

// One 1024-bit key for the round trips, generated once.
const EVP_PKEY* TestKey() {
  static const PKey key = GenerateRsaKey(1024, std::vector<uint8_t>{0x01, 0x00, 0x01}).key;
  return key.get();
}

struct SchemeCase {
  RsaScheme scheme;
  const char* hash;
  const char* mgf1;
  const char* label;
  size_t message_bytes;
};

class RsaEncryptRoundTrip : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(RsaEncryptRoundTrip, DecryptGivesTheMessageBack) {
  const SchemeCase& c = GetParam();
  EVP_PKEY* key = const_cast<EVP_PKEY*>(TestKey());
  RsaPadding padding{c.scheme, c.hash, c.mgf1, HexToBytes(c.label), {}};
  testing::Bytes message(c.message_bytes);
  for (size_t i = 0; i < message.size(); ++i) message[i] = static_cast<uint8_t>(i * 7 + 1);
  RsaCrypted encrypted = RsaEncrypt(key, padding, message);
  ASSERT_TRUE(encrypted.ok()) << encrypted.message;
  EXPECT_EQ(encrypted.result.size(), 128u);
  RsaCrypted decrypted = RsaDecrypt(key, padding, encrypted.result);
  ASSERT_TRUE(decrypted.ok()) << decrypted.message;
  if (c.scheme == RsaScheme::kRaw) {
    // Raw RSA gives the number back at the modulus's length.
    testing::Bytes padded(128 - message.size(), 0);
    padded.insert(padded.end(), message.begin(), message.end());
    EXPECT_EQ(BytesToHex(decrypted.result), BytesToHex(padded));
  } else {
    EXPECT_EQ(BytesToHex(decrypted.result), BytesToHex(message));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, RsaEncryptRoundTrip,
    ::testing::Values(SchemeCase{RsaScheme::kPkcs1, "sha256", "", "", 0},
                      SchemeCase{RsaScheme::kPkcs1, "sha256", "", "", 117},  // k - 11
                      SchemeCase{RsaScheme::kOaep, "sha1", "", "", 86},      // k - 2*20 - 2
                      SchemeCase{RsaScheme::kOaep, "sha256", "sha1", "0102", 62},
                      SchemeCase{RsaScheme::kOaep, "sha3-256", "same", "", 0},
                      SchemeCase{RsaScheme::kOaep, "sha512-256", "sha512", "", 10},
                      SchemeCase{RsaScheme::kRaw, "sha256", "", "", 20},
                      SchemeCase{RsaScheme::kRaw, "sha256", "", "", 0}));

TEST(RsaSignRoundTrip, EveryHashWithBothSchemes) {
  EVP_PKEY* key = const_cast<EVP_PKEY*>(TestKey());
  const testing::Bytes message = HexToBytes("54657374");
  for (const char* hash : {"sha1", "sha224", "sha256", "sha384", "sha512-224", "sha512-256",
                           "sha3-224", "sha3-256", "sha3-384"}) {
    for (RsaScheme scheme : {RsaScheme::kPkcs1, RsaScheme::kPss}) {
      SCOPED_TRACE(std::string(hash) + (scheme == RsaScheme::kPss ? " PSS" : " PKCS#1"));
      RsaPadding padding{scheme, hash, "", {}, {}};
      RsaSigned signature = RsaSign(key, padding, message);
      ASSERT_TRUE(signature.ok()) << signature.message;
      EXPECT_EQ(signature.signature.size(), 128u);
      EXPECT_EQ(RsaVerify(key, padding, message, signature.signature).verdict, "valid");
      testing::Bytes other = message;
      other[0] ^= 1;
      EXPECT_FALSE(RsaVerify(key, padding, other, signature.signature).ok());
    }
  }
}

TEST(RsaSignRoundTrip, PssSaltLengthTypedIsTheOnlyOneVerified) {
  EVP_PKEY* key = const_cast<EVP_PKEY*>(TestKey());
  const testing::Bytes message = HexToBytes("00");
  RsaPadding padding{RsaScheme::kPss, "sha256", "", {}, 20};
  RsaSigned signature = RsaSign(key, padding, message);
  ASSERT_TRUE(signature.ok()) << signature.message;
  padding.salt_length.reset();  // any salt length
  EXPECT_TRUE(RsaVerify(key, padding, message, signature.signature).ok());
  padding.salt_length = 32;
  EXPECT_FALSE(RsaVerify(key, padding, message, signature.signature).ok());
}

TEST(RsaRefusals, EachSaysWhy) {
  EVP_PKEY* key = const_cast<EVP_PKEY*>(TestKey());
  KeyRead public_key = ReadKey(WritePublicKeyPem(key, PemForm::kPkcs8));
  ASSERT_TRUE(public_key.ok()) << public_key.message;
  EVP_PKEY* pub = public_key.key.get();
  const RsaPadding pkcs1{RsaScheme::kPkcs1, "sha256", "", {}, {}};
  const RsaPadding oaep{RsaScheme::kOaep, "sha256", "", {}, {}};
  const RsaPadding pss{RsaScheme::kPss, "sha256", "", {}, {}};
  const RsaPadding raw{RsaScheme::kRaw, "sha256", "", {}, {}};
  const testing::Bytes k_bytes(128, 0x01), too_long(129, 0x01), all_ff(128, 0xFF);
  EXPECT_EQ(RsaEncrypt(key, pss, {}).message,
            "PSS is a signature scheme; encryption takes PKCS#1 v1.5, OAEP or raw.");
  EXPECT_EQ(RsaEncrypt(key, pkcs1, testing::Bytes(118)).message,
            "The message has 118 bytes; PKCS#1 v1.5 with this key encrypts at most 117.");
  EXPECT_EQ(RsaEncrypt(key, oaep, testing::Bytes(63)).message,
            "The message has 63 bytes; OAEP with this key encrypts at most 62.");
  EXPECT_EQ(RsaEncrypt(key, raw, too_long).message,
            "The message has 129 bytes; raw RSA with this key takes at most 128.");
  EXPECT_EQ(RsaEncrypt(key, raw, all_ff).message, "The message is not below n, as raw RSA needs.");
  EXPECT_EQ(RsaDecrypt(pub, pkcs1, k_bytes).message,
            "Decryption needs a private key; this is a public key.");
  EXPECT_EQ(RsaSign(pub, pkcs1, {}).message, "Signing needs a private key; this is a public key.");
  EXPECT_EQ(RsaDecrypt(key, pkcs1, testing::Bytes(127)).message,
            "The ciphertext has 127 bytes; this key takes exactly 128.");
  EXPECT_EQ(RsaVerify(key, pkcs1, {}, testing::Bytes(127)).message,
            "The signature has 127 bytes; this key's signatures have exactly 128.");
  EXPECT_EQ(RsaSign(key, oaep, {}).message,
            "OAEP is an encryption scheme; signatures take PKCS#1 v1.5 or PSS.");
  EXPECT_EQ(RsaSign(key, RsaPadding{RsaScheme::kPkcs1, "md5", "", {}, {}}, {}).message,
            "The hash md5 is not offered.");
  // A bad PKCS#1 v1.5 padding is refused, never answered with a substitute message.
  EXPECT_FALSE(RsaDecrypt(key, pkcs1, k_bytes).ok());
  EXPECT_TRUE(RsaDecrypt(key, pkcs1, k_bytes).result.empty());
}

}  // namespace
}  // namespace tobri
