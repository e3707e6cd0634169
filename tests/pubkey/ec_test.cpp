// EC keys, ECDSA, ECDH and Ed25519: Wycheproof's cases (tests/vectors/publickey), every valid
// case valid and every invalid one refused; keys written and read again on every curve.
#include "pubkey/ec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "pubkey/key_io.h"
#include "tests/pubkey/command.h"
#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

using testing::BytesToHex;
using testing::HexToBytes;

std::string Hex(const SecretBytes& bytes) {
  return BytesToHex(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

SignatureFormat FormatNamed(const std::string& name) {
  return name == "raw" ? SignatureFormat::kRaw : SignatureFormat::kDer;
}

class EcWycheproof : public ::testing::TestWithParam<const char*> {};

TEST_P(EcWycheproof, EveryCaseAsExpected) {
  const nlohmann::json file = testing::LoadVectorFile(std::string("publickey/") + GetParam());
  for (const nlohmann::json& test : file["cases"]) {
    SCOPED_TRACE(test["id"].get<std::string>());
    const nlohmann::json& inputs = test["inputs"];
    const CurveInfo* curve = CurveNamed(inputs["curve"].get<std::string>());
    ASSERT_NE(curve, nullptr);
    const bool valid = test["expected"]["result"] == "valid";
    if (test["function"] == "ec_verify") {
      EcKeyRead key = ReadEcKey(*curve, inputs.value("key", ""), {},
                                HexToBytes(inputs.value("public", "")), true);
      ASSERT_TRUE(key.ok()) << key.message;
      EcVerified verified = EcVerify(key.key.get(), inputs.value("hash", "sha256"),
                                     FormatNamed(inputs.value("signature_format", "der")),
                                     HexToBytes(inputs["data"].get<std::string>()),
                                     HexToBytes(inputs["signature"].get<std::string>()));
      EXPECT_EQ(verified.ok(), valid) << verified.message;
      EXPECT_EQ(verified.verdict, valid ? "valid" : "");
    } else {
      EcKeyRead own =
          ReadEcKey(*curve, "", HexToBytes(inputs["private"].get<std::string>()), {}, true);
      ASSERT_TRUE(own.ok()) << own.message;
      EcKeyRead peer = ReadPeerKey(*curve, inputs["peer"].get<std::string>());
      if (!valid && !peer.ok()) continue;  // refused as it is read: an invalid case refused
      ASSERT_TRUE(peer.ok()) << peer.message;
      EcDerived derived = EcDerive(own.key.get(), peer.key.get());
      EXPECT_EQ(derived.ok(), valid) << derived.message;
      if (valid) {
        EXPECT_EQ(Hex(derived.shared_secret), test["expected"]["shared_secret"].get<std::string>());
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, EcWycheproof,
                         ::testing::Values("ecdsa_verify.json", "ed25519_verify.json",
                                           "ecdh.json"));

class EcCurve : public ::testing::TestWithParam<const char*> {};

TEST_P(EcCurve, KeysWrittenAndReadAgainAreTheSameKey) {
  const CurveInfo& curve = *CurveNamed(GetParam());
  EcKeyRead made = GenerateEcKey(curve);
  ASSERT_TRUE(made.ok()) << made.message;
  const EcKeyFields fields = EcFieldsOf(made.key.get());
  EXPECT_EQ(fields.private_.size(), curve.size);
  EXPECT_EQ(fields.public_.size(), IsEd25519(curve) ? curve.size : 1 + 2 * curve.size);
  struct Written {
    std::string pem;
    const char* label;
    const char* structure;
  };
  const bool ed = IsEd25519(curve);
  const Written written[] = {
      {WritePrivateKeyPem(made.key.get(), PemForm::kPkcs8), "PRIVATE KEY", "pkcs8"},
      {WritePrivateKeyPem(made.key.get(), PemForm::kTypeSpecific),
       ed ? "PRIVATE KEY" : "EC PRIVATE KEY", ed ? "pkcs8" : "sec1"},
      {WritePublicKeyPem(made.key.get(), PemForm::kTypeSpecific), "PUBLIC KEY", "spki"},
  };
  for (const Written& w : written) {
    SCOPED_TRACE(w.structure);
    EXPECT_EQ(w.pem.rfind(std::string("-----BEGIN ") + w.label + "-----\n", 0), 0u) << w.pem;
    EcKeyRead read = ReadEcKey(curve, w.pem, {}, {}, true);
    ASSERT_TRUE(read.ok()) << read.message;
    EXPECT_EQ(read.structure, w.structure);
    EcKeyFields again = EcFieldsOf(read.key.get());
    EXPECT_EQ(BytesToHex(again.public_), BytesToHex(fields.public_));
    EXPECT_EQ(Hex(again.private_),
              w.label == std::string("PUBLIC KEY") ? "" : Hex(fields.private_));
  }
  // The bare scalar and point give the same key, together or alone.
  EcKeyRead both = ReadEcKey(curve, "", fields.private_.span(), fields.public_, true);
  ASSERT_TRUE(both.ok()) << both.message;
  EXPECT_EQ(Hex(EcFieldsOf(both.key.get()).private_), Hex(fields.private_));
  EcKeyRead from_private = ReadEcKey(curve, "", fields.private_.span(), {}, true);
  ASSERT_TRUE(from_private.ok()) << from_private.message;
  EXPECT_EQ(BytesToHex(EcFieldsOf(from_private.key.get()).public_), BytesToHex(fields.public_));
}

TEST_P(EcCurve, SignaturesVerifyInBothFormats) {
  const CurveInfo& curve = *CurveNamed(GetParam());
  EcKeyRead made = GenerateEcKey(curve);
  ASSERT_TRUE(made.ok()) << made.message;
  KeyRead public_key = ReadKey(WritePublicKeyPem(made.key.get(), PemForm::kPkcs8));
  ASSERT_TRUE(public_key.ok()) << public_key.message;
  const std::vector<uint8_t> message = HexToBytes("48656C6C6F");
  for (SignatureFormat format : {SignatureFormat::kDer, SignatureFormat::kRaw}) {
    EcSigned signature = EcSign(made.key.get(), "sha384", format, message);
    ASSERT_TRUE(signature.ok()) << signature.message;
    if (IsEd25519(curve) || format == SignatureFormat::kRaw) {
      EXPECT_EQ(signature.signature.size(), 2 * curve.size);
    } else {
      EXPECT_EQ(signature.signature[0], 0x30);
    }
    EXPECT_EQ(
        EcVerify(public_key.key.get(), "sha384", format, message, signature.signature).verdict,
        "valid");
    std::vector<uint8_t> other = message;
    other[0] ^= 1;
    EXPECT_FALSE(EcVerify(public_key.key.get(), "sha384", format, other, signature.signature).ok());
  }
}

TEST_P(EcCurve, BothSidesDeriveOneSecret) {
  const CurveInfo& curve = *CurveNamed(GetParam());
  EcKeyRead a = GenerateEcKey(curve), b = GenerateEcKey(curve);
  if (IsEd25519(curve)) {
    EXPECT_EQ(EcDerive(a.key.get(), b.key.get()).message,
              "Ed25519 has no key agreement; derive takes P-256, P-384, P-521 or secp256k1.");
    return;
  }
  EcKeyRead b_public = ReadPeerKey(curve, BytesToHex(EcFieldsOf(b.key.get()).public_));
  EcKeyRead a_public = ReadPeerKey(curve, WritePublicKeyPem(a.key.get(), PemForm::kPkcs8));
  ASSERT_TRUE(a_public.ok() && b_public.ok()) << a_public.message << b_public.message;
  EcDerived ab = EcDerive(a.key.get(), b_public.key.get());
  EcDerived ba = EcDerive(b.key.get(), a_public.key.get());
  ASSERT_TRUE(ab.ok()) << ab.message;
  EXPECT_EQ(ab.shared_secret.size(), curve.size);
  EXPECT_EQ(Hex(ab.shared_secret), Hex(ba.shared_secret));
}

INSTANTIATE_TEST_SUITE_P(Curves, EcCurve,
                         ::testing::Values("p256", "p384", "p521", "secp256k1", "ed25519"));

// `openssl ecparam -genkey` writes an EC PARAMETERS block before the key: it is skipped when it
// names the key's curve. The openssl command derives the same secret.
TEST(EcOpenssl, EcParamGenkeyIsReadAndDerivesAsOpensslDoes) {
  const std::string dir = ::testing::TempDir();
  const auto run = testing::RunCommand;
  const std::string key_path = dir + "tobri_ec_own.pem", peer_path = dir + "tobri_ec_peer.pem";
  const std::string own_pem = run("openssl ecparam -name prime256v1 -genkey");
  ASSERT_NE(own_pem.find("EC PARAMETERS"), std::string::npos);
  const CurveInfo& p256 = *CurveNamed("p256");
  EcKeyRead own = ReadEcKey(p256, own_pem, {}, {}, true);
  ASSERT_TRUE(own.ok()) << own.message;
  EXPECT_EQ(own.structure, "sec1");
  EcKeyRead peer = GenerateEcKey(p256);
  std::ofstream(key_path) << own_pem;
  std::ofstream(peer_path) << WritePublicKeyPem(peer.key.get(), PemForm::kPkcs8);
  const std::string expected = run("openssl pkeyutl -derive -inkey " + key_path + " -peerkey " +
                                   peer_path + " | xxd -p -u -c 256");
  std::remove(key_path.c_str());
  std::remove(peer_path.c_str());
  EXPECT_EQ(Hex(EcDerive(own.key.get(), peer.key.get()).shared_secret) + "\n", expected);

  std::string other_curve = run("openssl ecparam -name secp384r1");
  EXPECT_EQ(ReadEcKey(p256, other_curve + own_pem.substr(own_pem.find("-----BEGIN EC PRIVATE")), {},
                      {}, false)
                .message,
            "The EC PARAMETERS block names another curve than the key's.");
}

TEST(EcRefusals, EachSaysWhy) {
  const CurveInfo& p256 = *CurveNamed("p256");
  const CurveInfo& p384 = *CurveNamed("p384");
  EcKeyRead a = GenerateEcKey(p256), b = GenerateEcKey(p256), c = GenerateEcKey(p384);
  const EcKeyFields fa = EcFieldsOf(a.key.get()), fb = EcFieldsOf(b.key.get());
  std::vector<uint8_t> off_curve = fa.public_;
  off_curve.back() ^= 1;
  const std::string c_pem = WritePublicKeyPem(c.key.get(), PemForm::kPkcs8);
  EXPECT_EQ(ReadEcKey(p256, c_pem, {}, {}, true).message,
            "The key is on P-384; the curve chosen is P-256.");
  EXPECT_EQ(ReadEcKey(p256, "", fa.private_.span(), fb.public_, true).message,
            "The private key and the public point are not one key.");
  EXPECT_EQ(ReadEcKey(p256, "", {}, off_curve, true).message, "The point is not on P-256.");
  EXPECT_EQ(ReadPeerKey(p256, "00").message, "The point at infinity is not a public key.");
  EXPECT_EQ(ReadPeerKey(p256, c_pem).message,
            "The peer's key is on P-384; the curve chosen is P-256.");
  EXPECT_EQ(ReadEcKey(p256, "", std::vector<uint8_t>{0x00}, {}, true).message,
            "The private key must be at least 1 and below the order of P-256.");
  EXPECT_EQ(ReadEcKey(p256, "", {}, {}, true).message,
            "Type a key, a private key or a public point.");
  KeyRead public_key = ReadKey(WritePublicKeyPem(a.key.get(), PemForm::kPkcs8));
  EXPECT_EQ(EcSign(public_key.key.get(), "sha256", SignatureFormat::kDer, {}).message,
            "Signing needs a private key; this is a public key.");
  EXPECT_EQ(EcDerive(public_key.key.get(), b.key.get()).message,
            "Deriving needs a private key; this is a public key.");
  EXPECT_EQ(
      EcVerify(a.key.get(), "sha256", SignatureFormat::kRaw, {}, std::vector<uint8_t>(63)).message,
      "The signature has 63 bytes; raw signatures on P-256 have exactly 64.");
  // A long-form length in an otherwise good DER signature is refused.
  EcSigned good = EcSign(a.key.get(), "sha256", SignatureFormat::kDer, {});
  std::vector<uint8_t> long_form = {0x30, 0x81};
  long_form.insert(long_form.end(), good.signature.begin() + 1, good.signature.end());
  EXPECT_TRUE(EcVerify(a.key.get(), "sha256", SignatureFormat::kDer, {}, good.signature).ok());
  EXPECT_FALSE(EcVerify(a.key.get(), "sha256", SignatureFormat::kDer, {}, long_form).ok());
}

}  // namespace
}  // namespace tobri
