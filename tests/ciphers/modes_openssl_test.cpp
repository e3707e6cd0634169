// Every cipher, key length, mode and padding that OpenSSL's EVP interface also has, against it:
// random keys, IVs and data of 0 to 100 blocks (any byte count for the stream modes) from a fixed
// seed. Ours encrypts and OpenSSL decrypts ours; OpenSSL encrypts and ours decrypts. Single DES
// and CAST5 come from OpenSSL's legacy provider. OpenSSL here has no IDEA (see modes_test.cpp).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "ciphers/modes.h"
#include "ciphers/padding.h"
#include "tests/ciphers/cipher_test_support.h"
#include "tests/support/openssl_evp.h"

namespace tobri::testing {
namespace {

struct EvpCipher {
  const char* evp_name;
  const BlockCipher* cipher;
  size_t key_bytes;
  CipherMode mode;
};

// clang-format off
const EvpCipher EvpCiphers[] = {
    {"DES-ECB",       &DesCipher,        8, CipherMode::kEcb},
    {"DES-CBC",       &DesCipher,        8, CipherMode::kCbc},
    {"DES-CFB",       &DesCipher,        8, CipherMode::kCfb},
    {"DES-CFB8",      &DesCipher,        8, CipherMode::kCfb8},
    {"DES-OFB",       &DesCipher,        8, CipherMode::kOfb},
    {"DES-EDE-ECB",   &TripleDesCipher, 16, CipherMode::kEcb},
    {"DES-EDE-CBC",   &TripleDesCipher, 16, CipherMode::kCbc},
    {"DES-EDE-CFB",   &TripleDesCipher, 16, CipherMode::kCfb},
    {"DES-EDE-OFB",   &TripleDesCipher, 16, CipherMode::kOfb},
    {"DES-EDE3-ECB",  &TripleDesCipher, 24, CipherMode::kEcb},
    {"DES-EDE3-CBC",  &TripleDesCipher, 24, CipherMode::kCbc},
    {"DES-EDE3-CFB",  &TripleDesCipher, 24, CipherMode::kCfb},
    {"DES-EDE3-CFB8", &TripleDesCipher, 24, CipherMode::kCfb8},
    {"DES-EDE3-OFB",  &TripleDesCipher, 24, CipherMode::kOfb},
    {"AES-128-ECB",   &AesCipher,       16, CipherMode::kEcb},
    {"AES-128-CBC",   &AesCipher,       16, CipherMode::kCbc},
    {"AES-128-CFB",   &AesCipher,       16, CipherMode::kCfb},
    {"AES-128-CFB8",  &AesCipher,       16, CipherMode::kCfb8},
    {"AES-128-OFB",   &AesCipher,       16, CipherMode::kOfb},
    {"AES-128-CTR",   &AesCipher,       16, CipherMode::kCtr},
    {"AES-192-ECB",   &AesCipher,       24, CipherMode::kEcb},
    {"AES-192-CBC",   &AesCipher,       24, CipherMode::kCbc},
    {"AES-192-CFB",   &AesCipher,       24, CipherMode::kCfb},
    {"AES-192-CFB8",  &AesCipher,       24, CipherMode::kCfb8},
    {"AES-192-OFB",   &AesCipher,       24, CipherMode::kOfb},
    {"AES-192-CTR",   &AesCipher,       24, CipherMode::kCtr},
    {"AES-256-ECB",   &AesCipher,       32, CipherMode::kEcb},
    {"AES-256-CBC",   &AesCipher,       32, CipherMode::kCbc},
    {"AES-256-CFB",   &AesCipher,       32, CipherMode::kCfb},
    {"AES-256-CFB8",  &AesCipher,       32, CipherMode::kCfb8},
    {"AES-256-OFB",   &AesCipher,       32, CipherMode::kOfb},
    {"AES-256-CTR",   &AesCipher,       32, CipherMode::kCtr},
    {"CAST5-ECB",     &Cast128Cipher,   16, CipherMode::kEcb},
    {"CAST5-CBC",     &Cast128Cipher,   16, CipherMode::kCbc},
    {"CAST5-CFB",     &Cast128Cipher,   16, CipherMode::kCfb},
    {"CAST5-OFB",     &Cast128Cipher,   16, CipherMode::kOfb},
};
// clang-format on

// OpenSSL's whole job; empty on failure (PKCS#7 that does not check out).
std::optional<Bytes> OpenSsl(const EvpCipher& c, const Bytes& key, const Bytes& iv, bool pkcs7,
                             CipherDirection direction, const Bytes& in) {
  return EvpCrypt(c.evp_name, key, iv, pkcs7, direction == kEncrypt, in);
}

Bytes OursEncrypt(const EvpCipher& c, const Bytes& key, const Bytes& iv, Padding padding,
                  const Bytes& in) {
  CipherSchedule schedule;
  if (!c.cipher->prepare_key(key.data(), key.size(), schedule)) throw std::runtime_error("key");
  Bytes data = in;
  data.resize(in.size() + PaddingLength(padding, in.size(), c.cipher->block_bytes));
  WritePadding(padding, data.data(), in.size(), c.cipher->block_bytes);
  if (!CryptWithMode(*c.cipher, schedule, c.mode, kEncrypt, iv.data(), data.data(), data.size()))
    throw std::runtime_error("length");
  return data;
}

Bytes OursDecrypt(const EvpCipher& c, const Bytes& key, const Bytes& iv, Padding padding,
                  const Bytes& in) {
  CipherSchedule schedule;
  if (!c.cipher->prepare_key(key.data(), key.size(), schedule)) throw std::runtime_error("key");
  Bytes data = in;
  if (!CryptWithMode(*c.cipher, schedule, c.mode, kDecrypt, iv.data(), data.data(), data.size()))
    throw std::runtime_error("length");
  const UnpadResult result =
      RemovePadding(padding, data.data(), data.size(), c.cipher->block_bytes);
  if (result.status != UnpadStatus::kOk) throw std::runtime_error("padding");
  data.resize(result.length);
  return data;
}

class ModesAgainstOpenSsl : public ::testing::TestWithParam<EvpCipher> {};

TEST_P(ModesAgainstOpenSsl, BothWays) {
  const EvpCipher& c = GetParam();
  const size_t n = c.cipher->block_bytes;
  std::mt19937_64 rng(RandomSeed);
  const bool block_mode = ModeTakesWholeBlocks(c.mode);
  for (bool pkcs7 : block_mode ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
    for (int trial = 0; trial < 60; ++trial) {
      const Bytes key = BiasedRandomBytes(rng, c.key_bytes);
      const Bytes iv = c.mode == CipherMode::kEcb ? Bytes() : BiasedRandomBytes(rng, n);
      const size_t blocks = trial < 2 ? static_cast<size_t>(trial) : rng() % 101;
      const size_t length = block_mode && !pkcs7 ? n * blocks
                            : block_mode         ? n * blocks + rng() % n
                                                 : rng() % (100 * n + 1);
      Bytes data(trial == 0 ? 0 : length);
      for (auto& b : data) b = static_cast<uint8_t>(rng());
      SCOPED_TRACE(::testing::Message()
                   << "seed " << RandomSeed << ", " << c.evp_name << ", trial " << trial
                   << (pkcs7 ? ", PKCS#7" : "") << ": key " << BytesToHex(key) << ", iv "
                   << BytesToHex(iv) << ", " << data.size() << " bytes");
      const Padding padding = pkcs7 ? Padding::kPkcs7 : Padding::kNone;
      const Bytes ours = OursEncrypt(c, key, iv, padding, data);
      const auto theirs = OpenSsl(c, key, iv, pkcs7, kEncrypt, data);
      ASSERT_TRUE(theirs.has_value());
      ASSERT_EQ(BytesToHex(ours), BytesToHex(*theirs));
      ASSERT_EQ(BytesToHex(OursDecrypt(c, key, iv, padding, *theirs)), BytesToHex(data));
      const auto back = OpenSsl(c, key, iv, pkcs7, kDecrypt, ours);
      ASSERT_TRUE(back.has_value());
      ASSERT_EQ(BytesToHex(*back), BytesToHex(data));
    }
  }
}

std::string EvpName(const ::testing::TestParamInfo<EvpCipher>& info) {
  std::string name;
  for (const char* p = info.param.evp_name; *p != '\0'; ++p) name += *p == '-' ? '_' : *p;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Evp, ModesAgainstOpenSsl, ::testing::ValuesIn(EvpCiphers), EvpName);

// CAST5 with every key length from 5 to 16 bytes (RFC 2144's short keys, 12 rounds up to 80 bits).
TEST(ModesAgainstOpenSslCast, ShortKeys) {
  std::mt19937_64 rng(RandomSeed);
  const EvpCipher c = {"CAST5-CBC", &Cast128Cipher, 0, CipherMode::kCbc};
  for (size_t key_bytes = 5; key_bytes <= 16; ++key_bytes) {
    for (int trial = 0; trial < 40; ++trial) {
      const Bytes key = BiasedRandomBytes(rng, key_bytes);
      const Bytes iv = BiasedRandomBytes(rng, 8);
      Bytes data(rng() % 200);
      for (auto& b : data) b = static_cast<uint8_t>(rng());
      const auto theirs = OpenSsl(c, key, iv, true, kEncrypt, data);
      ASSERT_TRUE(theirs.has_value());
      ASSERT_EQ(BytesToHex(OursEncrypt(c, key, iv, Padding::kPkcs7, data)), BytesToHex(*theirs))
          << "seed " << RandomSeed << ", key " << BytesToHex(key) << ", iv " << BytesToHex(iv)
          << ", " << data.size() << " bytes";
    }
  }
}

}  // namespace
}  // namespace tobri::testing
