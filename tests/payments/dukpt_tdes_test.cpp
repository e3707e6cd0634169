// DUKPT with TDES keys against ANSI X9.24-1:2009 Annex A.4 (tests/vectors/payments/
// dukpt_tdes.json): the initial key, then for every KSN of the initial and rollover sequences the
// transaction key, the encrypted PIN block, the request and response MACs and the encrypted
// request data, each through the engine and back where the operation has an inverse.
#include "payments/dukpt_tdes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri::testing {
namespace {

// One KSN's expected results as hex text from the vector file. They are compared as strings
// against BytesToHex output, so the file's hex spelling must match what BytesToHex produces.
struct AnnexCase {
  std::string ksn;
  std::string transaction_key;
  std::string encrypted_pin_block;
  std::string mac_request;
  std::string mac_response;
  std::string encrypted_request_data;  // empty: the rollover sequence publishes none
};

// gtest finds this overload by argument-dependent lookup when it prints a parameter. Printing only
// the KSN keeps each failure message short and still names the case.
void PrintTo(const AnnexCase& c, std::ostream* os) {
  *os << "KSN " << c.ksn;
}

// The values every case of the file shares.
struct AnnexData {
  Bytes bdk;
  Bytes initial_ksn;
  // Kept as hex text rather than bytes because it is only ever compared with Hex output.
  std::string ipek;
  Bytes clear_pin_block;
  // Raw ASCII bytes of the request text, not hex-decoded. It is the MAC input and the plaintext
  // for both MAC keys and the data key.
  Bytes request_data;
  std::vector<AnnexCase> cases;
};

// The vector file is parsed once, on the first call, whether that call comes from a test or from
// an instantiation building its parameter list. Every later call returns the same object. A
// missing key makes json::at throw, so a malformed file stops the run instead of yielding empty
// cases.
const AnnexData& Annex() {
  static const AnnexData data = [] {
    const nlohmann::json file = LoadVectorFile("payments/dukpt_tdes.json");
    AnnexData d;
    d.bdk = HexToBytes(file.at("bdk"));
    d.initial_ksn = HexToBytes(file.at("initial_ksn"));
    d.ipek = file.at("ipek");
    d.clear_pin_block = HexToBytes(file.at("clear_pin_block"));
    // Copied character by character into bytes: the file gives this value as text, not hex.
    const std::string ascii = file.at("request_data_ascii");
    d.request_data.assign(ascii.begin(), ascii.end());
    // Cases from every group are appended in file order to one flat list. Both sequences therefore
    // run through the same parameterized tests.
    for (const auto& group : file.at("groups")) {
      for (const auto& c : group.at("cases")) {
        // value() yields an empty string when the key is absent. CasesWithRequestData relies on
        // that empty string to leave the case out of the data suite.
        d.cases.push_back({c.at("ksn"), c.at("transaction_key"), c.at("encrypted_pin_block"),
                           c.at("mac_request"), c.at("mac_response"),
                           c.value("encrypted_request_data", "")});
      }
    }
    return d;
  }();
  return data;
}

// Turns a raw array into hex text so mismatches print as readable strings.
std::string Hex(const uint8_t* bytes, size_t count) {
  return BytesToHex(bytes, count);
}

TEST(DukptTdes, InitialKeyFromBdkAndInitialKsn) {
  const AnnexData& annex = Annex();
  uint8_t ipek[DukptTdesKeyBytes];
  // ASSERT ends the test on failure, so the uninitialised ipek buffer is never compared.
  ASSERT_TRUE(DukptTdesInitialKey(annex.bdk.data(), annex.bdk.size(), annex.initial_ksn.data(),
                                  annex.initial_ksn.size(), ipek)
                  .ok());
  EXPECT_EQ(Hex(ipek, sizeof ipek), annex.ipek);
}

class DukptTdesAnnex : public ::testing::TestWithParam<AnnexCase> {};

TEST_P(DukptTdesAnnex, KeyChain) {
  const AnnexData& annex = Annex();
  const Bytes ksn = HexToBytes(GetParam().ksn);
  DukptTdesKeys keys;
  ASSERT_TRUE(
      DukptTdesDeriveKeys(annex.bdk.data(), annex.bdk.size(), ksn.data(), ksn.size(), keys).ok());
  // The counter bits are cleared before the initial key is derived: every KSN gives the same.
  EXPECT_EQ(Hex(keys.initial_key, DukptTdesKeyBytes), annex.ipek);
  EXPECT_EQ(Hex(keys.transaction_key, DukptTdesKeyBytes), GetParam().transaction_key);

  // Derives again, this time starting from the initial key alone, with the same KSN.
  DukptTdesKeys from_initial_key;
  ASSERT_TRUE(DukptTdesDeriveKeysFromInitialKey(keys.initial_key, DukptTdesKeyBytes, ksn.data(),
                                                ksn.size(), from_initial_key)
                  .ok());
  // memcmp compares the two structs byte for byte. Every derived key must therefore agree between
  // the two entry points, not only the transaction key.
  EXPECT_EQ(std::memcmp(&keys, &from_initial_key, sizeof keys), 0);
}

TEST_P(DukptTdesAnnex, PinBlock) {
  const AnnexData& annex = Annex();
  const Bytes ksn = HexToBytes(GetParam().ksn);
  DukptTdesKeys keys;
  ASSERT_TRUE(
      DukptTdesDeriveKeys(annex.bdk.data(), annex.bdk.size(), ksn.data(), ksn.size(), keys).ok());
  uint8_t encrypted[DukptTdesPinBlockBytes];
  // The PIN key encrypts the fixed clear block from the file. The result must equal this KSN's
  // published block.
  ASSERT_TRUE(DukptTdesCryptPinBlock(keys.pin, kEncrypt, annex.clear_pin_block.data(),
                                     annex.clear_pin_block.size(), encrypted)
                  .ok());
  EXPECT_EQ(Hex(encrypted, sizeof encrypted), GetParam().encrypted_pin_block);
  uint8_t decrypted[DukptTdesPinBlockBytes];
  // Decrypting the engine's own ciphertext must give back the clear block, which checks the
  // inverse direction too.
  ASSERT_TRUE(
      DukptTdesCryptPinBlock(keys.pin, kDecrypt, encrypted, sizeof encrypted, decrypted).ok());
  EXPECT_EQ(Hex(decrypted, sizeof decrypted), BytesToHex(annex.clear_pin_block));
}

TEST_P(DukptTdesAnnex, RequestAndResponseMacs) {
  const AnnexData& annex = Annex();
  const Bytes ksn = HexToBytes(GetParam().ksn);
  DukptTdesKeys keys;
  ASSERT_TRUE(
      DukptTdesDeriveKeys(annex.bdk.data(), annex.bdk.size(), ksn.data(), ksn.size(), keys).ok());
  uint8_t mac[DukptTdesMacBytes];
  // The same request data goes under both MAC keys. The mac buffer is reused, and the second call
  // overwrites the first result after it has been checked.
  DukptTdesMac(keys.mac_request, annex.request_data.data(), annex.request_data.size(), mac);
  EXPECT_EQ(Hex(mac, sizeof mac), GetParam().mac_request);
  DukptTdesMac(keys.mac_response, annex.request_data.data(), annex.request_data.size(), mac);
  EXPECT_EQ(Hex(mac, sizeof mac), GetParam().mac_response);
}

// The initial sequence only: the rollover sequence publishes no encrypted data.
class DukptTdesAnnexData : public ::testing::TestWithParam<AnnexCase> {};

// Keeps only cases with a non-empty expected ciphertext. The data test then runs just for those
// KSNs, while the other suites still cover every case.
std::vector<AnnexCase> CasesWithRequestData() {
  std::vector<AnnexCase> cases;
  for (const AnnexCase& c : Annex().cases) {
    if (!c.encrypted_request_data.empty()) cases.push_back(c);
  }
  return cases;
}

TEST_P(DukptTdesAnnexData, RequestDataZeroPaddedUnderZeroIv) {
  const AnnexData& annex = Annex();
  const Bytes ksn = HexToBytes(GetParam().ksn);
  DukptTdesKeys keys;
  ASSERT_TRUE(
      DukptTdesDeriveKeys(annex.bdk.data(), annex.bdk.size(), ksn.data(), ksn.size(), keys).ok());
  Bytes data = annex.request_data;
  // Rounds the length up to a multiple of 8 with zero bytes; a length that is already a multiple
  // is unchanged. For example, 20 bytes become (20 + 7) / 8 * 8 = 24.
  data.resize((data.size() + 7) / 8 * 8, 0);
  const Bytes iv(DukptTdesIvBytes, 0);
  // Encrypts in place under an all-zero IV, so data holds the ciphertext afterwards.
  ASSERT_TRUE(DukptTdesCryptData(keys.data_request, kEncrypt, iv.data(), iv.size(), data.data(),
                                 data.size())
                  .ok());
  EXPECT_EQ(BytesToHex(data), GetParam().encrypted_request_data);
  ASSERT_TRUE(DukptTdesCryptData(keys.data_request, kDecrypt, iv.data(), iv.size(), data.data(),
                                 data.size())
                  .ok());
  // Drops the zero padding added above before comparing with the original request data.
  data.resize(annex.request_data.size());
  EXPECT_EQ(data, annex.request_data);
}

// gtest requires unique parameter names made of letters, digits and underscores. Every KSN in the
// file must therefore be unique and hex-only.
std::string AnnexCaseName(const ::testing::TestParamInfo<AnnexCase>& info) {
  return "Ksn" + info.param.ksn;
}

INSTANTIATE_TEST_SUITE_P(AnnexA4, DukptTdesAnnex, ::testing::ValuesIn(Annex().cases),
                         AnnexCaseName);
// Shares the AnnexA4 prefix with the line above; the suites differ by fixture, so the names do not
// clash.
INSTANTIATE_TEST_SUITE_P(AnnexA4, DukptTdesAnnexData, ::testing::ValuesIn(CasesWithRequestData()),
                         AnnexCaseName);

}  // namespace
}  // namespace tobri::testing
