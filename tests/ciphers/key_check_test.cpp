// Check values of published test keys (AESAVS KeySbox, the SP 800-17 DES tables, the usual payment
// test keys), the CMAC and ones methods against OpenSSL, DES parity and key components.
#include "ciphers/key_check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ciphers/mac.h"
#include "tests/ciphers/cipher_test_support.h"
#include "tests/ciphers/openssl_oracle.h"

namespace tobri::testing {
namespace {

Bytes CheckValue(const BlockCipher& cipher, const Bytes& key, CheckValueMethod method) {
  Bytes value(cipher.block_bytes);
  EXPECT_TRUE(ComputeKeyCheckValue(cipher, key.data(), key.size(), method, value.data()))
      << cipher.name << " key " << BytesToHex(key);
  return value;
}

const BlockCipher& CipherForKey(const Bytes& key, bool aes) {
  if (aes) return AesCipher;
  return key.size() == 8 ? DesCipher : TripleDesCipher;
}

struct CheckCase {
  std::string group;
  Bytes key;
  std::string value;
  bool aes = false;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.group << ": key " << BytesToHex(c.key);
}

// key_check.json, and the rows of des.json whose plaintext is zero: their ciphertext is the key's
// zero-block check value. Each DES key also as K K (two-key) and K K K triple DES, which reduce to
// single DES.
std::vector<CheckCase> LoadCheckCases() {
  std::vector<CheckCase> cases;
  const nlohmann::json vectors = LoadVectorFile("key_check.json");
  for (const auto& group : vectors.at("groups")) {
    const std::string name = group.at("name");
    for (const auto& c : group.at("cases")) {
      cases.push_back({name, HexToBytes(c.at("key")), c.at("value"), name.starts_with("AES")});
    }
  }
  const auto zero_plaintext_tables = [](const std::string& group) {
    return group == "Sample round outputs" || group == "Variable Key KAT" ||
           group == "Permutation Operation KAT";
  };
  for (const CipherCase& c : LoadCipherCases("des.json", zero_plaintext_tables)) {
    if (c.plaintext != Bytes(8, 0)) continue;
    Bytes twice = c.key;
    twice.insert(twice.end(), c.key.begin(), c.key.end());
    Bytes thrice = twice;
    thrice.insert(thrice.end(), c.key.begin(), c.key.end());
    for (const Bytes& key : {c.key, twice, thrice}) {
      cases.push_back({c.group, key, BytesToHex(c.ciphertext), false});
    }
  }
  return cases;
}

class KnownCheckValue : public ::testing::TestWithParam<CheckCase> {};

TEST_P(KnownCheckValue, ZeroBlock) {
  const CheckCase& c = GetParam();
  EXPECT_EQ(BytesToHex(CheckValue(CipherForKey(c.key, c.aes), c.key, CheckValueMethod::kZeroBlock)),
            c.value);
}

INSTANTIATE_TEST_SUITE_P(Published, KnownCheckValue, ::testing::ValuesIn(LoadCheckCases()));

// The CMAC method is the CMAC of one whole block of zero bytes (the subkey K1 path, not the empty
// message); the ones method encrypts a block of 01 bytes.
TEST(KeyCheckValue, CmacAndOnesMethodsAgreeWithOpenSsl) {
  std::mt19937_64 rng(RandomSeed);
  for (const EvpNamedCipher& o : CmacCiphers()) {
    const size_t b = o.cipher->block_bytes;
    for (int trial = 0; trial < 50; ++trial) {
      const Bytes key = BiasedRandomBytes(rng, o.key_bytes);
      EXPECT_EQ(BytesToHex(CheckValue(*o.cipher, key, CheckValueMethod::kCmac)),
                BytesToHex(OpenSslCmac(o.cbc_name, key, Bytes(b, 0x00))))
          << o.cbc_name << " key " << BytesToHex(key) << " seed " << RandomSeed;
      EXPECT_EQ(BytesToHex(CheckValue(*o.cipher, key, CheckValueMethod::kOnes)),
                BytesToHex(OpenSslEncryptBlock(o.ecb_name, key, Bytes(b, 0x01))))
          << o.ecb_name << " key " << BytesToHex(key) << " seed " << RandomSeed;
    }
  }
}

TEST(KeyCheckValue, RefusesKeyLengthsTheCipherDoesNotTake) {
  uint8_t value[MaxCipherBlockBytes] = {0x5A};
  const Bytes key(20, 0x11);
  for (CheckValueMethod method :
       {CheckValueMethod::kZeroBlock, CheckValueMethod::kCmac, CheckValueMethod::kOnes}) {
    EXPECT_FALSE(ComputeKeyCheckValue(AesCipher, key.data(), key.size(), method, value));
    EXPECT_FALSE(ComputeKeyCheckValue(TripleDesCipher, key.data(), 8, method, value));
  }
  EXPECT_EQ(value[0], 0x5A) << "value written on failure";
}

// The check value as shown: the customary form of each family (3 bytes of the zero block for
// DES and TDES, 5 bytes of the CMAC for AES), and the first bytes of the whole block for any
// count up to a block. The TDES key is the usual payments test key; the AES key's value is the
// one the DUKPT page test takes from Python's cryptography package.
TEST(KeyCheckValue, ShownAsCustomaryAndCutToTheBytesAsked) {
  const Bytes tdes = HexToBytes("0123456789ABCDEFFEDCBA9876543210");
  const Bytes aes = HexToBytes("1273671EA26AC29AFA4D1084127652A1");
  EXPECT_EQ(BytesToHex(KeyCheckValue(TripleDesCipher, tdes)), "08D7B4");
  EXPECT_EQ(BytesToHex(KeyCheckValue(AesCipher, aes)), "05EF4531EC");
  const Bytes whole = CheckValue(AesCipher, aes, CheckValueMethod::kOnes);
  for (size_t shown = 1; shown <= whole.size(); ++shown) {
    EXPECT_EQ(KeyCheckValue(AesCipher, aes, CheckValueMethod::kOnes, shown),
              Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(shown)))
        << shown;
  }
  EXPECT_TRUE(KeyCheckValue(AesCipher, aes, CheckValueMethod::kOnes, 0).empty());
  EXPECT_TRUE(KeyCheckValue(AesCipher, aes, CheckValueMethod::kOnes, 17).empty());
  EXPECT_TRUE(KeyCheckValue(TripleDesCipher, tdes, CheckValueMethod::kZeroBlock, 9).empty());
  EXPECT_TRUE(KeyCheckValue(AesCipher, std::span<const uint8_t>(tdes).first(8)).empty());
}

struct ParityCase {
  const char* key;
  std::vector<size_t> even;  // positions with even parity
  const char* fixed;
};

// clang-format off
const ParityCase ParityCases[] = {
    {"0123456789ABCDEF",                 {},                       "0123456789ABCDEF"},
    {"0000000000000000",                 {0, 1, 2, 3, 4, 5, 6, 7}, "0101010101010101"},
    {"FFFFFFFFFFFFFFFF",                 {0, 1, 2, 3, 4, 5, 6, 7}, "FEFEFEFEFEFEFEFE"},
    {"0123456789ABCDEE",                 {7},                      "0123456789ABCDEF"},
    {"8101010101010101",                 {0},                      "8001010101010101"},
    // The ICAO example's K_MAC, parity already adjusted, and the same with two low bits flipped.
    {"7962D9ECE03D1ACD4C76089DCE131543", {},                       "7962D9ECE03D1ACD4C76089DCE131543"},
    {"7862D9ECE03D1ACD4C76089DCE131542", {0, 15},                  "7962D9ECE03D1ACD4C76089DCE131543"},
    {"",                                 {},                       ""},
};
// clang-format on

TEST(DesParity, FindsEvenBytesAndFixesOnlyTheirLowBit) {
  for (const ParityCase& c : ParityCases) {
    Bytes key = HexToBytes(c.key);
    const Bytes original = key;
    std::vector<size_t> positions(key.size());
    positions.resize(FindEvenParityBytes(key.data(), key.size(), positions.data()));
    EXPECT_EQ(positions, c.even) << c.key;
    EXPECT_EQ(key, original) << "checking changed the key " << c.key;
    FixOddParity(key.data(), key.size());
    EXPECT_EQ(BytesToHex(key), c.fixed) << c.key;
  }
}

TEST(DesParity, EveryByteValue) {
  for (int v = 0; v < 256; ++v) {
    uint8_t byte = static_cast<uint8_t>(v);
    FixOddParity(&byte, 1);
    EXPECT_TRUE(HasOddParity(byte)) << v;
    EXPECT_EQ(byte >> 1, v >> 1) << v;
    EXPECT_EQ(byte == v, HasOddParity(static_cast<uint8_t>(v))) << v;
  }
}

TEST(KeyComponents, XorOfTwoOrThree) {
  const Bytes a = HexToBytes("0123456789ABCDEFFEDCBA9876543210");
  const Bytes b = HexToBytes("FFFFFFFFFFFFFFFF0000000000000000");
  const Bytes c = HexToBytes("0F0F0F0F0F0F0F0F0F0F0F0F0F0F0F0F");
  Bytes key(a.size());
  const std::span<const uint8_t> two[] = {a, b};
  ASSERT_TRUE(CombineKeyComponents(two, key.data()));
  EXPECT_EQ(BytesToHex(key), "FEDCBA9876543210FEDCBA9876543210");
  const std::span<const uint8_t> three[] = {a, b, c};
  ASSERT_TRUE(CombineKeyComponents(three, key.data()));
  EXPECT_EQ(BytesToHex(key), "F1D3B597795B3D1FF1D3B597795B3D1F");
}

TEST(KeyComponents, RefusesOtherCountsAndUnequalLengths) {
  const Bytes a(16, 0x11);
  const Bytes b(16, 0x22);
  const Bytes short_one(8, 0x33);
  const Bytes empty;
  Bytes key(16, 0x5A);
  const std::span<const uint8_t> one[] = {a};
  const std::span<const uint8_t> four[] = {a, b, a, b};
  const std::span<const uint8_t> unequal[] = {a, short_one};
  const std::span<const uint8_t> empties[] = {empty, empty};
  EXPECT_FALSE(CombineKeyComponents(one, key.data()));
  EXPECT_FALSE(CombineKeyComponents(four, key.data()));
  EXPECT_FALSE(CombineKeyComponents(unequal, key.data()));
  EXPECT_FALSE(CombineKeyComponents(empties, key.data()));
  EXPECT_EQ(key, Bytes(16, 0x5A)) << "key written on failure";
}

}  // namespace
}  // namespace tobri::testing
