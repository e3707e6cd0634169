// The MACs against the published examples (RFC 4493 and SP 800-38B Appendix D for CMAC, the ICAO
// Doc 9303 worked example for the retail MAC), against OpenSSL's EVP_MAC "CMAC" and its CBC
// encryption on random keys and lengths, and the retail MAC rebuilt from one-block DES calls.
#include "ciphers/mac.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "ciphers/modes.h"
#include "tests/ciphers/cipher_test_support.h"
#include "tests/ciphers/openssl_oracle.h"

namespace tobri::testing {
namespace {

const BlockCipher& CipherNamed(const std::string& name) {
  if (name.rfind("AES", 0) == 0) return AesCipher;
  if (name == "TDEA") return TripleDesCipher;
  throw std::invalid_argument("no cipher " + name);
}

CipherSchedule Prepare(const BlockCipher& cipher, const Bytes& key) {
  CipherSchedule schedule;
  if (!cipher.prepare_key(key.data(), key.size(), schedule)) throw std::invalid_argument("key");
  return schedule;
}

Bytes OurCmac(const BlockCipher& cipher, const Bytes& key, const Bytes& data) {
  Bytes mac(cipher.block_bytes);
  EXPECT_TRUE(Cmac(cipher, Prepare(cipher, key), data.data(), data.size(), mac.data()));
  return mac;
}

Bytes OurCbcMac(const BlockCipher& cipher, const Bytes& key, Padding padding, const Bytes& data) {
  Bytes mac(cipher.block_bytes);
  EXPECT_TRUE(CbcMac(cipher, Prepare(cipher, key), padding, data.data(), data.size(), mac.data()));
  return mac;
}

Bytes OurRetailMac(const Bytes& key, Padding padding, const Bytes& data) {
  Bytes mac(RetailMacBytes);
  EXPECT_TRUE(RetailMac(key.data(), padding, data.data(), data.size(), mac.data()));
  return mac;
}

struct MacCase {
  std::string name;
  const BlockCipher* cipher;
  Bytes key;
  Bytes data;
  std::string mac;
};

void PrintTo(const MacCase& c, std::ostream* os) {
  *os << c.name << ": key " << BytesToHex(c.key) << ", data " << BytesToHex(c.data);
}

std::string MacCaseName(const ::testing::TestParamInfo<MacCase>& info) {
  std::string name;
  for (char ch : info.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name + "_" + std::to_string(info.index);
}

// Every example of cmac.json; the two-key TDEA group once with K1 K2 K1 and once with K1 K2.
std::vector<MacCase> LoadCmacCases() {
  std::vector<MacCase> cases;
  const nlohmann::json vectors = LoadVectorFile("cmac.json");
  for (const auto& group : vectors.at("groups")) {
    const BlockCipher& cipher = CipherNamed(group.at("cipher"));
    std::vector<Bytes> keys = {HexToBytes(group.at("key"))};
    if (group.contains("key16")) keys.push_back(HexToBytes(group.at("key16")));
    for (const Bytes& key : keys) {
      for (const auto& c : group.at("cases")) {
        cases.push_back({c.at("example").get<std::string>() + "_key" + std::to_string(key.size()),
                         &cipher, key, HexToBytes(c.at("message")), c.at("mac")});
      }
    }
  }
  return cases;
}

class CmacKnownAnswer : public ::testing::TestWithParam<MacCase> {};

TEST_P(CmacKnownAnswer, FullTag) {
  const MacCase& c = GetParam();
  EXPECT_EQ(BytesToHex(OurCmac(*c.cipher, c.key, c.data)), c.mac);
}

INSTANTIATE_TEST_SUITE_P(Published, CmacKnownAnswer, ::testing::ValuesIn(LoadCmacCases()),
                         MacCaseName);

// RFC 4493 section 4, subkey generation for the example key.
TEST(CmacSubkeys, Rfc4493Example) {
  const Bytes key = HexToBytes("2B7E151628AED2A6ABF7158809CF4F3C");
  Bytes k1(16);
  Bytes k2(16);
  ASSERT_TRUE(CmacSubkeys(AesCipher, Prepare(AesCipher, key), k1.data(), k2.data()));
  EXPECT_EQ(BytesToHex(k1), "FBEED618357133667C85E08F7236A8DE");
  EXPECT_EQ(BytesToHex(k2), "F7DDAC306AE266CCF90BC11EE46D513B");
}

// ICAO Doc 9303 Part 11 Appendix D: MAC algorithm 3, DES, padding method 2. The padded message
// is whole blocks, so method 1 over it adds nothing and must give the same MAC.
class RetailMacKnownAnswer : public ::testing::TestWithParam<MacCase> {};

std::vector<MacCase> LoadRetailMacCases() {
  std::vector<MacCase> cases;
  const nlohmann::json vectors = LoadVectorFile("retail_mac.json");
  for (const auto& group : vectors.at("groups")) {
    for (const auto& c : group.at("cases")) {
      cases.push_back({c.at("example"), &DesCipher, HexToBytes(c.at("key")),
                       HexToBytes(c.at("data")), c.at("mac")});
      cases.push_back({c.at("example").get<std::string>() + " padded", &DesCipher,
                       HexToBytes(c.at("key")), HexToBytes(c.at("data_padded")), c.at("mac")});
    }
  }
  return cases;
}

TEST_P(RetailMacKnownAnswer, Method2AndPrepaddedMethod1) {
  const MacCase& c = GetParam();
  if (c.name.ends_with("padded")) {
    EXPECT_EQ(BytesToHex(OurRetailMac(c.key, Padding::kZeros, c.data)), c.mac);
  } else {
    EXPECT_EQ(BytesToHex(OurRetailMac(c.key, Padding::kIso9797Method2, c.data)), c.mac);
  }
}

INSTANTIATE_TEST_SUITE_P(IcaoDoc9303, RetailMacKnownAnswer,
                         ::testing::ValuesIn(LoadRetailMacCases()), MacCaseName);

TEST(Mac, RefusesPaddingsOtherThanMethods1And2) {
  const Bytes key(16, 0x11);
  const Bytes data(8, 0x22);
  uint8_t mac[MaxCipherBlockBytes];
  for (Padding padding : {Padding::kNone, Padding::kPkcs7}) {
    EXPECT_FALSE(RetailMac(key.data(), padding, data.data(), data.size(), mac));
    EXPECT_FALSE(
        CbcMac(AesCipher, Prepare(AesCipher, key), padding, data.data(), data.size(), mac));
  }
}

// Method 1 pads nothing onto whole blocks but turns empty data into one zero block; method 2 always
// adds 80 and zeros. Both are checked against the block-cipher CBC mode over the padded bytes.
TEST(CbcMac, IsTheLastBlockOfCbcOverThePaddedData) {
  std::mt19937_64 rng(RandomSeed);
  for (const BlockCipher* cipher : BlockCiphers()) {
    for (Padding padding : {Padding::kZeros, Padding::kIso9797Method2}) {
      for (size_t length = 0; length <= 3 * cipher->block_bytes + 1; ++length) {
        const size_t b = cipher->block_bytes;
        const Bytes key = BiasedRandomBytes(rng, cipher->key_lengths.back());
        const Bytes data = BiasedRandomBytes(rng, length);
        Bytes padded = data;
        padded.resize(length + PaddingLength(padding, length, b));
        WritePadding(padding, padded.data(), length, b);
        const Bytes zero_iv(b, 0);
        ASSERT_TRUE(CryptWithMode(*cipher, Prepare(*cipher, key), CipherMode::kCbc, kEncrypt,
                                  zero_iv.data(), padded.data(), padded.size()));
        const Bytes last(padded.end() - static_cast<ptrdiff_t>(b), padded.end());
        EXPECT_EQ(BytesToHex(OurCbcMac(*cipher, key, padding, data)), BytesToHex(last))
            << cipher->name << " length " << length << " key " << BytesToHex(key) << " seed "
            << RandomSeed;
      }
    }
  }
}

// The retail MAC by hand: single-DES CBC under K block by block, then D(K') and E(K) on the last.
TEST(RetailMac, RecomposedFromSingleDesBlocks) {
  std::mt19937_64 rng(RandomSeed);
  for (int trial = 0; trial < 300; ++trial) {
    const Bytes key = BiasedRandomBytes(rng, 16);
    const Bytes left(key.begin(), key.begin() + 8);
    const Bytes right(key.begin() + 8, key.end());
    const Padding padding = trial % 2 == 0 ? Padding::kZeros : Padding::kIso9797Method2;
    Bytes data = BiasedRandomBytes(rng, rng() % 70);
    const size_t length = data.size();
    data.resize(length + PaddingLength(padding, length, 8));
    WritePadding(padding, data.data(), length, 8);
    Bytes chain(8, 0);
    for (size_t at = 0; at < data.size(); at += 8) {
      for (size_t i = 0; i < 8; ++i) chain[i] ^= data[at + i];
      chain = Crypt<DesEngine>(chain, left, kEncrypt);
    }
    chain = Crypt<DesEngine>(Crypt<DesEngine>(chain, right, kDecrypt), left, kEncrypt);
    data.resize(length);
    EXPECT_EQ(BytesToHex(OurRetailMac(key, padding, data)), BytesToHex(chain))
        << "key " << BytesToHex(key) << " data " << BytesToHex(data) << " seed " << RandomSeed;
  }
}

// With K' = K the output transformation cancels out: the retail MAC is then the single-DES CBC-MAC.
TEST(RetailMac, EqualHalvesGiveSingleDesCbcMac) {
  const Bytes half = HexToBytes("0123456789ABCDEF");
  Bytes key = half;
  key.insert(key.end(), half.begin(), half.end());
  const Bytes data = HexToBytes("4E6F77206973207468652074696D6520666F7220616C6C20");
  EXPECT_EQ(BytesToHex(OurRetailMac(key, Padding::kZeros, data)),
            BytesToHex(OurCbcMac(DesCipher, half, Padding::kZeros, data)));
}

TEST(Cmac, AgreesWithOpenSsl) {
  std::mt19937_64 rng(RandomSeed);
  for (const EvpNamedCipher& o : CmacCiphers()) {
    for (int trial = 0; trial < 200; ++trial) {
      const Bytes key = BiasedRandomBytes(rng, o.key_bytes);
      // Every length below three blocks first, then random lengths up to 40 blocks.
      const size_t b = o.cipher->block_bytes;
      const size_t length =
          trial < 3 * static_cast<int>(b) ? static_cast<size_t>(trial) : rng() % (40 * b + 1);
      const Bytes data = BiasedRandomBytes(rng, length);
      EXPECT_EQ(BytesToHex(OurCmac(*o.cipher, key, data)),
                BytesToHex(OpenSslCmac(o.cbc_name, key, data)))
          << o.cbc_name << " key " << BytesToHex(key) << " length " << length << " seed "
          << RandomSeed;
    }
  }
}

}  // namespace
}  // namespace tobri::testing
