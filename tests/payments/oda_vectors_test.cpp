// Offline data authentication against tests/vectors/oda: every published recovery (issuer and ICC
// keys, SDA, DDA, CDA) gives the published checks and fields; the published signings give the
// published bytes and recover again; the built-in test CA keys are the published ones.
#include <gtest/gtest.h>

#include <string>

#include "payments/oda_capk.h"
#include "payments/oda_sign.h"
#include "tests/payments/oda_press.h"
#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri::testing {
namespace {

// Joins a JSON array of strings with a newline between entries and none after the last, so
// ["a","b"] gives "a\nb" and an empty array gives an empty string; this is the shape of the single
// checks string the press returns.
std::string JoinedLines(const nlohmann::json& lines) {
  std::string joined;
  for (const nlohmann::json& line : lines) {
    if (!joined.empty()) joined += '\n';
    joined += line.get<std::string>();
  }
  return joined;
}

// Test parameter names may hold only letters, digits and underscores, so every other character of
// the case id becomes '_': "sda-1.b" gives "sda_1_b". Ids must therefore still differ after this
// mapping.
std::string CaseName(const ::testing::TestParamInfo<nlohmann::json>& info) {
  std::string name = info.param.at("id");
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// The press gives exactly the published exit, lines and fields, and leaves the listed ones empty.
void ExpectPress(const nlohmann::json& c) {
  // An empty refusal means the press ran; any refusal text fails the case, and the exit code and
  // checks are still compared so the failure shows what came back.
  const OdaPressResult r = PressOda(c.at("button"), c.at("options"));
  EXPECT_EQ(r.refusal, "");
  EXPECT_EQ(r.exit, c.at("exit").get<int>());
  EXPECT_EQ(r.checks, JoinedLines(c.at("checks")));
  // Each published field must be written with exactly the published text. ASSERT_NE returns only
  // from this helper, so a missing field skips the remaining checks of the case while still
  // failing the test.
  for (const auto& [name, value] : c.at("fields").items()) {
    const auto written = r.fields.find(name);
    ASSERT_NE(written, r.fields.end()) << "not written: " << name;
    EXPECT_EQ(written->second, value.get<std::string>()) << name;
  }
  // The reverse direction: a field the press writes but the vector does not list is a failure, so
  // the published set and the written set must match exactly.
  for (const auto& [name, value] : r.fields)
    EXPECT_TRUE(c.at("fields").contains(name)) << "written but not published: " << name;
  // The "empty" list is optional; each name in it must be absent from the written fields
  // altogether.
  if (c.contains("empty")) {
    for (const nlohmann::json& name : c.at("empty"))
      EXPECT_EQ(r.fields.count(name.get<std::string>()), 0u) << "written: " << name;
  }
}

class OdaRecoveryVector : public ::testing::TestWithParam<nlohmann::json> {};

TEST_P(OdaRecoveryVector, GivesThePublishedChecksAndFields) {
  ExpectPress(GetParam());
}

// One test per case that OdaCases gives for recovery.json, each named by CaseName.
INSTANTIATE_TEST_SUITE_P(Published, OdaRecoveryVector,
                         ::testing::ValuesIn(OdaCases("recovery.json")), CaseName);

class OdaSigningVector : public ::testing::TestWithParam<nlohmann::json> {};

TEST_P(OdaSigningVector, GivesThePublishedBytes) {
  const nlohmann::json& c = GetParam();
  const nlohmann::json& o = c.at("options");
  // Reads a hex option as bytes; a missing option is read as the empty hex text, so a signing
  // whose vector omits an input gets an empty value for it.
  const auto bytes = [&](const char* name) {
    return HexToBytes(o.contains(name) ? o.at(name).get<std::string>() : "");
  };
  const std::string button = c.at("button");
  // rfind with position 0 tests for the "sign-" prefix; a signing case with any other button is
  // checked through the press, like a recovery case.
  if (button.rfind("sign-", 0) != 0) return ExpectPress(c);
  OdaSigning s;
  std::string prefix;
  std::string signature_name;
  if (button == "sign-issuer") {
    const Bytes n = bytes("ca-modulus"), e = bytes("ca-exponent"), d = bytes("ca-private-exponent");
    const Bytes id = bytes("issuer-identifier"), expiry = bytes("issuer-expiry"),
                serial = bytes("issuer-serial"), key = bytes("issuer-modulus"),
                key_exponent = bytes("issuer-exponent");
    // The CA key is passed as modulus, public exponent and private exponent; the issuer's own
    // public key goes in as the certified data.
    s = SignIssuerCertificate({n, e, d}, {id, expiry, serial, {key, key_exponent}});
    prefix = "issuer";
    signature_name = "issuer-certificate";
  } else if (button == "sign-ssad") {
    const Bytes n = bytes("issuer-modulus"), e = bytes("issuer-exponent"),
                d = bytes("issuer-private-exponent");
    s = SignSsad({n, e, d}, bytes("dac"), bytes("static-data"));
    // For SSAD and SDAD the field prefix and the signature's field name coincide; for the issuer
    // certificate the fields are "issuer-…" while the signature is published as
    // "issuer-certificate".
    prefix = signature_name = "ssad";
  } else {
    // An unknown "sign-" button fails here instead of being signed as an SDAD.
    ASSERT_EQ(button, "sign-sdad");
    const Bytes n = bytes("icc-modulus"), e = bytes("icc-exponent"),
                d = bytes("icc-private-exponent");
    s = SignSdad({n, e, d}, bytes("icc-dynamic-data"), bytes("ddol-data"));
    prefix = signature_name = "sdad";
  }
  // An empty message means the signing succeeded; ASSERT stops the test before any byte comparison
  // would run on an empty result.
  ASSERT_EQ(s.message, "");
  const nlohmann::json& f = c.at("fields");
  EXPECT_EQ(BytesToHex(s.signature), f.at(signature_name));
  EXPECT_EQ(BytesToHex(s.recovered_data), f.at(prefix + "-recovered-data"));
  EXPECT_EQ(BytesToHex(s.hash_input), f.at(prefix + "-hash-input"));
  EXPECT_EQ(BytesToHex(s.hash), f.at(prefix + "-hash"));
  // Only signings whose vector publishes a remainder have it compared.
  if (f.contains(prefix + "-remainder")) {
    EXPECT_EQ(BytesToHex(s.remainder), f.at(prefix + "-remainder"));
  }
}

INSTANTIATE_TEST_SUITE_P(Published, OdaSigningVector, ::testing::ValuesIn(OdaCases("signing.json")),
                         CaseName);

TEST(OdaTestCaKeys, AreThePublishedKeysWithTheirChecksums) {
  const nlohmann::json published = LoadVectorFile("oda/capk_test.json");
  const nlohmann::json& keys = published.at("keys");
  // Equal counts, together with each published key being found below, mean the built-in table
  // holds no key beyond the published ones, provided the published RID and index pairs are
  // distinct.
  ASSERT_EQ(OdaTestCaKeys().size(), keys.size());
  for (const nlohmann::json& k : keys) {
    const std::string id = k.at("rid").get<std::string>() + "/" + k.at("index").get<std::string>();
    const OdaCaKeyLookup found =
        FindOdaTestCaKey(HexToBytes(k.at("rid")), HexToBytes(k.at("index"))[0]);
    // ASSERT stops the test on a missing key, since every following line dereferences it.
    ASSERT_NE(found.key, nullptr) << id;
    EXPECT_TRUE(found.checksum_ok) << id;
    EXPECT_EQ(found.key->scheme, k.at("scheme").get<std::string>()) << id;
    EXPECT_EQ(BytesToHex(found.key->modulus.data(), found.key->modulus.size()), k.at("modulus"));
    EXPECT_EQ(BytesToHex(found.key->exponent.data(), found.key->exponent.size()), k.at("exponent"));
    EXPECT_EQ(BytesToHex(found.key->checksum.data(), found.key->checksum.size()), k.at("checksum"));
  }
}

TEST(OdaTestCaKeys, FindsNoKeyOutsideTheTable) {
  EXPECT_EQ(FindOdaTestCaKey(HexToBytes("A000000003"), 0x01).key, nullptr);  // Visa live 01
  EXPECT_EQ(FindOdaTestCaKey(HexToBytes("A000000025"), 0xB9).key, nullptr);  // left out
  // A RID is five bytes; four bytes of a known RID must not match any key.
  EXPECT_EQ(FindOdaTestCaKey(HexToBytes("A0000000"), 0x92).key, nullptr);    // RID cut short
}

TEST(OdaCaChecksum, NamesBothChecksumsWhenTheyDiffer) {
  const OdaTestCaKey& key = *FindOdaTestCaKey(HexToBytes("A000000003"), 0x94).key;
  // A checksum that matches gives an empty sentence.
  EXPECT_EQ(
      OdaCaChecksumMismatch(key.rid, key.index, key.modulus, key.exponent, key.checksum, "typed"),
      "");
  // Twenty zero bytes, the same length as the key's checksum, so only the value differs.
  const Bytes typed = HexToBytes("0000000000000000000000000000000000000000");
  // The sentence names the computed checksum, the one supplied, and the label passed as the last
  // argument ("typed").
  EXPECT_EQ(OdaCaChecksumMismatch(key.rid, key.index, key.modulus, key.exponent, typed, "typed"),
            "The CA key's checksum is C4A3C43CCF87327D136B804160E47D43B60E6E0F, not the "
            "0000000000000000000000000000000000000000 typed: the modulus or the exponent is not "
            "the published one.");
  // The exponent is part of what is hashed.
  const Bytes f4 = HexToBytes("010001");
  // Modulus and checksum are the key's own, so a non-empty result here comes from the changed
  // exponent alone.
  EXPECT_NE(OdaCaChecksumMismatch(key.rid, key.index, key.modulus, f4, key.checksum, "typed"), "");
}

}  // namespace
}  // namespace tobri::testing
