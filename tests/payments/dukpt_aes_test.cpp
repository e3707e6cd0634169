// DUKPT with AES keys against the ANSI X9.24-3:2017 supplement test vectors (tests/vectors/
// payments/dukpt_aes.json): the initial key of the AES-128 and AES-256 BDKs, then for every KSN
// the transaction key and each working key published (PIN, MAC generation, data encryption; AES-128
// and AES-256), the format 4 PIN blocks under the PIN keys, and the update keys of every key type.
#include "payments/dukpt_aes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ciphers/block_cipher.h"
#include "ciphers/bytes.h"
#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri::testing {
namespace {

// Turns the file's key type names into the enum. std::map::at throws std::out_of_range for a name
// not listed, so an unknown name in the file stops loading instead of mapping to some default.
DukptAesKeyType KeyTypeNamed(const std::string& name) {
  static const std::map<std::string, DukptAesKeyType> types = {
      {"TDES2", DukptAesKeyType::kTdes2},
      {"TDES3", DukptAesKeyType::kTdes3},
      {"AES128", DukptAesKeyType::kAes128},
      {"AES192", DukptAesKeyType::kAes192},
      {"AES256", DukptAesKeyType::kAes256}};
  return types.at(name);
}

// The same lookup for the usage part of a working key's name. An unlisted usage throws.
DukptAesKeyUsage KeyUsageNamed(const std::string& name) {
  static const std::map<std::string, DukptAesKeyUsage> usages = {
      {"pin", DukptAesKeyUsage::kPinEncryption},
      {"mac_generate", DukptAesKeyUsage::kMacGeneration},
      {"data_encrypt", DukptAesKeyUsage::kDataEncryption}};
  return usages.at(name);
}

// One published working key. Usage and type are both parsed from the name the file gives it.
struct WorkingKey {
  std::string name;  // <usage>_<key type>, as the file names it
  DukptAesKeyUsage usage;
  DukptAesKeyType type;
  std::string key;
};

// One KSN of the supplement, with the BDK and initial key of the group it belongs to.
struct SupplementCase {
  std::string bdk;
  std::string initial_key;
  std::string ksn;
  std::string transaction_key;
  std::vector<WorkingKey> working_keys;
  std::string encrypted_pin_block_format4;  // empty where none is published
};

// gtest prints parameters with this on failure, so a failing case shows its BDK and KSN instead of
// raw struct bytes.
void PrintTo(const SupplementCase& c, std::ostream* os) {
  *os << "BDK " << c.bdk << ", KSN " << c.ksn;
}

// The file mixes two kinds of group: those with a "bdk" field hold per-KSN cases, and the others
// hold update keys, which LoadUpdateKeyCases reads.
std::vector<SupplementCase> LoadSupplementCases() {
  const nlohmann::json file = LoadVectorFile("payments/dukpt_aes.json");
  std::vector<SupplementCase> cases;
  for (const auto& group : file.at("groups")) {
    if (!group.contains("bdk")) continue;  // the update keys, below
    for (const auto& c : group.at("cases")) {
      // The field order follows SupplementCase. json::value supplies "" when a case has no
      // published PIN block, which CasesWithPinBlock relies on.
      SupplementCase sc{group.at("bdk"),
                        group.at("initial_key"),
                        c.at("ksn"),
                        c.at("transaction_key"),
                        {},
                        c.value("encrypted_pin_block_format4", "")};
      if (c.contains("working_keys")) {
        for (const auto& item : c.at("working_keys").items()) {
          const std::string name = item.key();
          // The name is split at its last underscore. For example, "mac_generate_AES128" gives
          // usage "mac_generate" and type "AES128"; the usage itself contains an underscore, which
          // is why rfind is used.
          const size_t cut = name.rfind('_');
          sc.working_keys.push_back({name, KeyUsageNamed(name.substr(0, cut)),
                                     KeyTypeNamed(name.substr(cut + 1)), item.value()});
        }
      }
      cases.push_back(sc);
    }
  }
  return cases;
}

// The BDK's hex length times four is its bit size. 32 hex digits give Bdk128 and 64 give Bdk256,
// and the KSN hex is appended to form the gtest name.
std::string CaseName(const ::testing::TestParamInfo<SupplementCase>& info) {
  return "Bdk" + std::to_string(info.param.bdk.size() * 4) + "_Ksn" + info.param.ksn;
}

class DukptAesSupplement : public ::testing::TestWithParam<SupplementCase> {
 protected:
  // Each test decodes the BDK and KSN of its own parameter before it runs.
  void SetUp() override {
    bdk = HexToBytes(GetParam().bdk);
    ksn = HexToBytes(GetParam().ksn);
  }
  Bytes bdk;
  Bytes ksn;
};

// Usage and type are fixed here because only the initial and transaction keys are checked. The
// transaction key is printed at the initial key's length.
TEST_P(DukptAesSupplement, InitialAndTransactionKeys) {
  DukptAesKeys keys;
  ASSERT_TRUE(DukptAesDeriveKeys(bdk.data(), bdk.size(), ksn.data(), ksn.size(),
                                 DukptAesKeyUsage::kPinEncryption, DukptAesKeyType::kAes128, keys)
                  .ok());
  // The initial key must be exactly as long as the BDK it was derived from.
  ASSERT_EQ(keys.initial_key_bytes, bdk.size());
  EXPECT_EQ(BytesToHex(keys.initial_key, keys.initial_key_bytes), GetParam().initial_key);
  EXPECT_EQ(BytesToHex(keys.transaction_key, keys.initial_key_bytes), GetParam().transaction_key);

  DukptAesKeys from_initial_key;
  // The chain is derived a second time, starting from the initial key just obtained rather than
  // from the BDK.
  ASSERT_TRUE(DukptAesDeriveKeysFromInitialKey(keys.initial_key, keys.initial_key_bytes, ksn.data(),
                                               ksn.size(), DukptAesKeyUsage::kPinEncryption,
                                               DukptAesKeyType::kAes128, from_initial_key)
                  .ok());
  // Every byte of the two structs is compared, so both entry points must fill every field, unused
  // tails included, identically.
  EXPECT_EQ(std::memcmp(&keys, &from_initial_key, sizeof keys), 0);
}

// Each published working key is checked two ways. The first derives it from the given transaction
// key alone; the second runs the whole chain from the BDK with that usage and type.
TEST_P(DukptAesSupplement, WorkingKeys) {
  const Bytes transaction_key = HexToBytes(GetParam().transaction_key);
  for (const WorkingKey& expected : GetParam().working_keys) {
    // The buffer is sized for the longest key type, and only DukptAesKeyBytes(type) bytes of it
    // are compared.
    uint8_t key[DukptAesMaxKeyBytes];
    ASSERT_TRUE(DukptAesWorkingKey(transaction_key.data(), transaction_key.size(), ksn.data(),
                                   ksn.size(), expected.usage, expected.type, key)
                    .ok())
        << expected.name;
    EXPECT_EQ(BytesToHex(key, DukptAesKeyBytes(expected.type)), expected.key) << expected.name;

    DukptAesKeys keys;
    ASSERT_TRUE(DukptAesDeriveKeys(bdk.data(), bdk.size(), ksn.data(), ksn.size(), expected.usage,
                                   expected.type, keys)
                    .ok());
    EXPECT_EQ(BytesToHex(keys.working_key, keys.working_key_bytes), expected.key) << expected.name;
  }
}

// The PIN and PAN fields of the supplement's format 4 example (PIN 1234, PAN 4111111111111111,
// random 2F69ADDE2E9E7ACE), as pin_blocks.json's format 4 group carries them. Enciphered as format
// 4 does it, AES(K, AES(K, PIN field) xor PAN field), under the PIN working key derived here.
class DukptAesSupplementPinBlock : public DukptAesSupplement {};

// Only KSNs for which the file publishes a format 4 PIN block, which is a non-empty field.
std::vector<SupplementCase> CasesWithPinBlock() {
  std::vector<SupplementCase> cases;
  for (const SupplementCase& c : LoadSupplementCases()) {
    if (!c.encrypted_pin_block_format4.empty()) cases.push_back(c);
  }
  return cases;
}

TEST_P(DukptAesSupplementPinBlock, Format4UnderPinKey) {
  const Bytes pin_field = HexToBytes("441234AAAAAAAAAA2F69ADDE2E9E7ACE");
  const Bytes pan_field = HexToBytes("44111111111111111000000000000000");
  DukptAesKeys keys;
  ASSERT_TRUE(DukptAesDeriveKeys(bdk.data(), bdk.size(), ksn.data(), ksn.size(),
                                 DukptAesKeyUsage::kPinEncryption, DukptAesKeyType::kAes128, keys)
                  .ok());
  CipherSchedule schedule;
  // The PIN working key comes from the full chain with PIN usage and AES-128 type. prepare_key
  // reports failure with false.
  ASSERT_TRUE(AesCipher.prepare_key(keys.working_key, keys.working_key_bytes, schedule));
  uint8_t block[16];
  AesCipher.encrypt(schedule, pin_field.data(), block, 1);
  // The PAN field is XORed in place over the first encryption's output, and the result is
  // encrypted again in place.
  XorBytes(block, pan_field.data(), block, sizeof block);
  AesCipher.encrypt(schedule, block, block, 1);
  EXPECT_EQ(BytesToHex(block, sizeof block), GetParam().encrypted_pin_block_format4);
}

// Both suites share the prefix and the name function. Their suite names differ, so the full test
// names stay unique.
INSTANTIATE_TEST_SUITE_P(X924Supplement, DukptAesSupplement,
                         ::testing::ValuesIn(LoadSupplementCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(X924Supplement, DukptAesSupplementPinBlock,
                         ::testing::ValuesIn(CasesWithPinBlock()), CaseName);

// One update key case: an initial key, its ID, the requested key type and the expected key.
struct UpdateKeyCase {
  std::string where;
  std::string initial_key;
  std::string initial_key_id;
  std::string key_type;
  std::string update_key;
};

void PrintTo(const UpdateKeyCase& c, std::ostream* os) {
  *os << c.key_type << " from initial key " << c.initial_key << " (" << c.where << ")";
}

// These are the groups the supplement loader skips, namely those without a "bdk" field.
std::vector<UpdateKeyCase> LoadUpdateKeyCases() {
  const nlohmann::json file = LoadVectorFile("payments/dukpt_aes.json");
  std::vector<UpdateKeyCase> cases;
  for (const auto& group : file.at("groups")) {
    if (group.contains("bdk")) continue;
    for (const auto& c : group.at("cases")) {
      cases.push_back({c.at("where"), c.at("initial_key"), c.at("initial_key_id"), c.at("key_type"),
                       c.at("update_key")});
    }
  }
  return cases;
}

class DukptAesUpdateKeys : public ::testing::TestWithParam<UpdateKeyCase> {};

// The update key is derived directly from the initial key and its ID.
TEST_P(DukptAesUpdateKeys, KeyEncryptionKeyOfCounterFFFFFFFF) {
  const Bytes initial_key = HexToBytes(GetParam().initial_key);
  const Bytes initial_key_id = HexToBytes(GetParam().initial_key_id);
  const DukptAesKeyType type = KeyTypeNamed(GetParam().key_type);
  uint8_t key[DukptAesMaxKeyBytes];
  ASSERT_TRUE(
      DukptAesUpdateKey(initial_key.data(), initial_key.size(), initial_key_id.data(), type, key)
          .ok());
  EXPECT_EQ(BytesToHex(key, DukptAesKeyBytes(type)), GetParam().update_key);
}

// The same key as the chain of a KSN with counter FFFFFFFF, asked for with the key encryption
// key usage; the transaction key of that counter computed with Python's cryptography package
// (AES-ECB over the derivation data of each of the 32 counter bits).
TEST_P(DukptAesUpdateKeys, ChainOfTheUpdateKeyCounter) {
  // The expected transaction key at counter FFFFFFFF, one for each initial key in the file, looked
  // up by the initial key's hex.
  const std::map<std::string, std::string> transaction_keys = {
      {"1273671EA26AC29AFA4D1084127652A1", "36C6EBBCC0536FC91C1D50660D4F82AE"},
      {"CE9CE0C101D1138F97FB6CAD4DF045A7083D4EAE2D35A31789D01CCF0949550F",
       "39064FDC8373D710AFAA823E757E59190C92DD8FBF86B87B673632F4E04C97D2"}};
  const Bytes initial_key = HexToBytes(GetParam().initial_key);
  // The KSN is the 8-byte initial key ID followed by a counter with all 32 bits set.
  const Bytes ksn = HexToBytes(GetParam().initial_key_id + "FFFFFFFF");
  const DukptAesKeyType type = KeyTypeNamed(GetParam().key_type);
  DukptAesKeys keys = {};
  ASSERT_TRUE(DukptAesDeriveKeysFromInitialKey(initial_key.data(), initial_key.size(), ksn.data(),
                                               ksn.size(), DukptAesKeyUsage::kKeyEncryptionKey,
                                               type, keys)
                  .ok());
  // The chain must start from the given initial key, pass through that transaction key and end at
  // the published update key.
  EXPECT_EQ(BytesToHex(keys.initial_key, keys.initial_key_bytes), GetParam().initial_key);
  EXPECT_EQ(BytesToHex(keys.transaction_key, keys.initial_key_bytes),
            transaction_keys.at(GetParam().initial_key));
  EXPECT_EQ(BytesToHex(keys.working_key, keys.working_key_bytes), GetParam().update_key);

  // Any other usage takes no key of that counter: no device uses it for a transaction.
  const DukptCheck pin_key =
      DukptAesDeriveKeysFromInitialKey(initial_key.data(), initial_key.size(), ksn.data(),
                                       ksn.size(), DukptAesKeyUsage::kPinEncryption, type, keys);
  EXPECT_EQ(pin_key.fault, DukptFault::kTooManyCounterBits);
  EXPECT_EQ(pin_key.given, 32u);
}

// This builds names such as "Ik128_AES128" from the initial key's bit size and the key type.
std::string UpdateKeyCaseName(const ::testing::TestParamInfo<UpdateKeyCase>& info) {
  return "Ik" + std::to_string(info.param.initial_key.size() * 4) + "_" + info.param.key_type;
}

INSTANTIATE_TEST_SUITE_P(X924Supplement, DukptAesUpdateKeys,
                         ::testing::ValuesIn(LoadUpdateKeyCases()), UpdateKeyCaseName);

// Data and MACs under working keys of either cipher: AES keys take 16-byte blocks and IVs, TDES
// keys 8-byte ones; each encryption undone by its decryption.
struct CipherCase {
  // The key type under test and the block size expected for it: 8 bytes for TDES and 16 for AES.
  DukptAesKeyType type;
  size_t block_bytes;
};

class DukptAesWorkingKeyCipher : public ::testing::TestWithParam<CipherCase> {};

TEST_P(DukptAesWorkingKeyCipher, DataRoundTripAndMacLength) {
  const size_t b = GetParam().block_bytes;
  // Thirty-two bytes, as many as the longest key type needs. The same key buffer serves every
  // type.
  const Bytes key = HexToBytes("000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F");
  const Bytes iv(b, 0x5A);
  // Three whole blocks of a simple pattern, i*7 taken modulo 256 by the cast.
  Bytes data(3 * b);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  Bytes work = data;
  ASSERT_TRUE(DukptAesCryptData(GetParam().type, key.data(), kEncrypt, iv.data(), iv.size(),
                                work.data(), work.size())
                  .ok());
  // Encryption must change the data; decryption must then restore it byte for byte.
  EXPECT_NE(work, data);
  ASSERT_TRUE(DukptAesCryptData(GetParam().type, key.data(), kDecrypt, iv.data(), iv.size(),
                                work.data(), work.size())
                  .ok());
  EXPECT_EQ(work, data);

  uint8_t mac[16];
  // The MAC length returned equals the block size, and the 16-byte buffer holds the longer one.
  EXPECT_EQ(DukptAesMac(GetParam().type, key.data(), data.data(), data.size(), mac), b);
}

// Every key type the engine accepts, each paired with its cipher's block size.
INSTANTIATE_TEST_SUITE_P(EveryKeyType, DukptAesWorkingKeyCipher,
                         ::testing::Values(CipherCase{DukptAesKeyType::kTdes2, 8},
                                           CipherCase{DukptAesKeyType::kTdes3, 8},
                                           CipherCase{DukptAesKeyType::kAes128, 16},
                                           CipherCase{DukptAesKeyType::kAes192, 16},
                                           CipherCase{DukptAesKeyType::kAes256, 16}));

}  // namespace
}  // namespace tobri::testing
