// The KSN tools of both DUKPT schemes (their parts, the counters a device uses) and every refusal
// of the DUKPT engines, as a table of calls and the fault each must report, with the wording a
// page shows for some of them.
#include "payments/dukpt_ksn.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "payments/dukpt_aes.h"
#include "payments/dukpt_tdes.h"
#include "tests/support/hex.h"

namespace tobri::testing {
namespace {

// A 10-byte TDES KSN is split as follows: the first 5 bytes are the key set ID, the next 19 bits
// the TRSM ID and the last 21 bits the counter.
TEST(DukptKsn, TdesPartsOfTheAnnexKsn) {
  const Bytes ksn = HexToBytes("FFFF9876543210E00008");
  DukptTdesKsnParts parts;
  ASSERT_TRUE(SplitDukptTdesKsn(ksn.data(), ksn.size(), parts).ok());
  EXPECT_EQ(parts.key_set_id, 0xFFFF987654u);
  EXPECT_EQ(parts.trsm_id, 0x3210E0u >> 5);  // 19 bits: 32 10 and the top 3 bits of E0
  EXPECT_EQ(parts.counter, 8u);
}

// The last three bytes FFFFFF hold 24 set bits. The low 21 bits are the counter, 0x1FFFFF, and the
// top 3 bits end the TRSM ID, which is 7 because every earlier byte is zero.
TEST(DukptKsn, TdesCounterTakesTheLow21Bits) {
  const Bytes ksn = HexToBytes("00000000000000FFFFFF");
  DukptTdesKsnParts parts;
  ASSERT_TRUE(SplitDukptTdesKsn(ksn.data(), ksn.size(), parts).ok());
  EXPECT_EQ(parts.trsm_id, 7u);
  EXPECT_EQ(parts.counter, 0x1FFFFFu);
}

// A 12-byte AES KSN holds an 8-byte initial key ID, made of a 4-byte BDK ID and a 4-byte
// derivation ID, followed by a 32-bit counter.
TEST(DukptKsn, AesPartsOfTheSupplementKsn) {
  const Bytes ksn = HexToBytes("1234567890123456FFFE8000");
  DukptAesKsnParts parts;
  ASSERT_TRUE(SplitDukptAesKsn(ksn.data(), ksn.size(), parts).ok());
  EXPECT_EQ(BytesToHex(parts.initial_key_id, DukptAesInitialKeyIdBytes), "1234567890123456");
  EXPECT_EQ(parts.bdk_id, 0x12345678u);
  EXPECT_EQ(parts.derivation_id, 0x90123456u);
  EXPECT_EQ(parts.counter, 0xFFFE8000u);
}

// The counters at the limits that a device still uses, each scheme's KSN length picking it.
TEST(DukptKsn, AcceptsCountersUpToTheBitLimit) {
  // Here are the low 21 bits of each TDES row. E00001 gives a counter of 1. EFFC00 gives 0x0FFC00,
  // which has 10 bits set, the limit. F00000 gives 0x100000, one bit. The AES rows give 1 and
  // FFFF0000, which has 16 bits set, that scheme's limit.
  for (const char* hex : {"FFFF9876543210E00001", "FFFF9876543210EFFC00", "FFFF9876543210F00000",
                          "123456789012345600000001", "1234567890123456FFFF0000"}) {
    const Bytes ksn = HexToBytes(hex);
    EXPECT_TRUE(CheckDukptKsn(ksn.data(), ksn.size()).ok()) << hex;
  }
}

// Shared inputs for the refusal helpers: a 16-byte TDES BDK and first KSN, 16- and 24-byte AES
// BDKs, and the first AES KSN.
const Bytes TdesBdk = HexToBytes("0123456789ABCDEFFEDCBA9876543210");
const Bytes TdesKsn = HexToBytes("FFFF9876543210E00001");
const Bytes AesBdk128 = HexToBytes("FEDCBA9876543210F1F1F1F1F1F1F1F1");
const Bytes AesBdk192 = HexToBytes("FEDCBA9876543210F1F1F1F1F1F1F1F1FEDCBA9876543210");
const Bytes AesKsn = HexToBytes("123456789012345600000001");

// One row of the table. The call is kept as a std::function so it runs only inside its own test,
// which then compares the returned fault, scheme and both numbers.
struct Refusal {
  std::string name;
  std::function<DukptCheck()> call;
  DukptFault fault;
  DukptScheme scheme;
  size_t given;
  size_t limit;
};

// Failure messages show the row's name instead of the bytes of the std::function.
void PrintTo(const Refusal& r, std::ostream* os) {
  *os << r.name;
}

// The helpers below each build valid inputs apart from the one length or value a row varies, and
// return the engine's check.
DukptCheck TdesKeys(const Bytes& bdk, const std::string& ksn_hex) {
  const Bytes ksn = HexToBytes(ksn_hex);
  DukptTdesKeys keys;
  return DukptTdesDeriveKeys(bdk.data(), bdk.size(), ksn.data(), ksn.size(), keys);
}

DukptCheck TdesKeysFromInitialKey(const Bytes& initial_key) {
  DukptTdesKeys keys;
  return DukptTdesDeriveKeysFromInitialKey(initial_key.data(), initial_key.size(), TdesKsn.data(),
                                           TdesKsn.size(), keys);
}

DukptCheck AesKeys(const Bytes& bdk, const std::string& ksn_hex, DukptAesKeyType type) {
  const Bytes ksn = HexToBytes(ksn_hex);
  DukptAesKeys keys;
  return DukptAesDeriveKeys(bdk.data(), bdk.size(), ksn.data(), ksn.size(),
                            DukptAesKeyUsage::kDataEncryption, type, keys);
}

// The TDES BDK's bytes serve as the key here; only the block length differs between rows.
DukptCheck TdesPinBlock(size_t length) {
  const Bytes block(length, 0);
  uint8_t out[DukptTdesPinBlockBytes];
  return DukptTdesCryptPinBlock(TdesBdk.data(), kEncrypt, block.data(), block.size(), out);
}

DukptCheck TdesData(size_t iv_bytes, size_t length) {
  const Bytes iv(iv_bytes, 0);
  Bytes data(length, 0);
  return DukptTdesCryptData(TdesBdk.data(), kEncrypt, iv.data(), iv.size(), data.data(),
                            data.size());
}

// The key is as long as the longest key type, so only the IV and data lengths decide the outcome.
DukptCheck AesData(DukptAesKeyType type, size_t iv_bytes, size_t length) {
  const Bytes key(DukptAesMaxKeyBytes, 0x11);
  const Bytes iv(iv_bytes, 0);
  Bytes data(length, 0);
  return DukptAesCryptData(type, key.data(), kEncrypt, iv.data(), iv.size(), data.data(),
                           data.size());
}

DukptCheck AesUpdateKey(const Bytes& initial_key, DukptAesKeyType type) {
  uint8_t key[DukptAesMaxKeyBytes];
  return DukptAesUpdateKey(initial_key.data(), initial_key.size(), AesKsn.data(), type, key);
}

using F = DukptFault;
using S = DukptScheme;
using T = DukptAesKeyType;

// clang-format off
const Refusal Refusals[] = {
    // TDES: lengths of the BDK, initial key and KSN
    {"TdesBdkSingleLength",   [] { return TdesKeys(Bytes(8, 1), "FFFF9876543210E00001"); },  F::kBdkLength,          S::kTdes, 8,  0},
    {"TdesBdkTripleLength",   [] { return TdesKeys(Bytes(24, 1), "FFFF9876543210E00001"); }, F::kBdkLength,          S::kTdes, 24, 0},
    {"TdesInitialKeyShort",   [] { return TdesKeysFromInitialKey(Bytes(15, 1)); },            F::kInitialKeyLength,   S::kTdes, 15, 0},
    {"TdesKsnOfAes",          [] { return TdesKeys(TdesBdk, "123456789012345600000001"); },   F::kKsnLength,          S::kTdes, 12, 0},
    {"TdesKsnShort",          [] { return TdesKeys(TdesBdk, "9876543210E00001"); },           F::kKsnLength,          S::kTdes, 8,  0},
    // TDES: counters no device uses
    {"TdesCounterZero",       [] { return TdesKeys(TdesBdk, "FFFF9876543210E00000"); },       F::kCounterZero,        S::kTdes, 0,  0},
    {"TdesCounter11Bits",     [] { return TdesKeys(TdesBdk, "FFFF9876543210FFFC00"); },       F::kTooManyCounterBits, S::kTdes, 11, 10},
    {"TdesCounterAllBits",    [] { return TdesKeys(TdesBdk, "FFFF9876543210FFFFFF"); },       F::kTooManyCounterBits, S::kTdes, 21, 10},
    // TDES: PIN block, IV and data lengths
    {"TdesPinBlockShort",     [] { return TdesPinBlock(7); },                                 F::kPinBlockLength,     S::kTdes, 7,  8},
    {"TdesPinBlockAes",       [] { return TdesPinBlock(16); },                                F::kPinBlockLength,     S::kTdes, 16, 8},
    {"TdesIvAes",             [] { return TdesData(16, 8); },                                 F::kIvLength,           S::kTdes, 16, 8},
    {"TdesDataEmpty",         [] { return TdesData(8, 0); },                                  F::kDataLength,         S::kTdes, 0,  8},
    {"TdesDataPartBlock",     [] { return TdesData(8, 17); },                                 F::kDataLength,         S::kTdes, 17, 8},
    // AES: lengths of the BDK, initial key and KSN
    {"AesBdkDes",             [] { return AesKeys(Bytes(8, 1), "123456789012345600000001", T::kAes128); },  F::kBdkLength,        S::kAes, 8,  0},
    {"AesBdk20Bytes",         [] { return AesKeys(Bytes(20, 1), "123456789012345600000001", T::kAes128); }, F::kBdkLength,        S::kAes, 20, 0},
    {"AesKsnOfTdes",          [] { return AesKeys(AesBdk128, "FFFF9876543210E00001", T::kAes128); },        F::kKsnLength,        S::kAes, 10, 0},
    {"AesUpdateInitialKey15", [] { return AesUpdateKey(Bytes(15, 1), T::kAes128); },                        F::kInitialKeyLength, S::kAes, 15, 0},
    // AES: counters no device uses
    {"AesCounterZero",        [] { return AesKeys(AesBdk128, "123456789012345600000000", T::kAes128); },    F::kCounterZero,        S::kAes, 0,  0},
    {"AesCounter17Bits",      [] { return AesKeys(AesBdk128, "12345678901234560001FFFF", T::kAes128); },    F::kTooManyCounterBits, S::kAes, 17, 16},
    {"AesCounterAllBits",     [] { return AesKeys(AesBdk128, "1234567890123456FFFFFFFF", T::kAes128); },    F::kTooManyCounterBits, S::kAes, 32, 16},
    // AES: a working or update key stronger than the BDK
    {"Aet089HkwnSnh070Kca",   [] { return AesKeys(AesBdk128, "123456789012345600000001", T::kAes192); },    F::kKeyTypeTooStrong, S::kAes, 24, 16},
    {"Aen942KsnmGcw860Bfo",   [] { return AesKeys(AesBdk128, "123456789012345600000001", T::kAes256); },    F::kKeyTypeTooStrong, S::kAes, 32, 16},
    {"Aek508UcilMqj633Xbq",   [] { return AesKeys(AesBdk192, "123456789012345600000001", T::kAes256); },    F::kKeyTypeTooStrong, S::kAes, 32, 24},
    {"UpdateAes256FromAes128",[] { return AesUpdateKey(AesBdk128, T::kAes256); },                           F::kKeyTypeTooStrong, S::kAes, 32, 16},
    // AES: IV and data lengths of each cipher
    {"AesIvOfTdes",           [] { return AesData(T::kAes128, 8, 16); },                      F::kIvLength,           S::kAes, 8,  16},
    {"AesTdesKeyIvOfAes",     [] { return AesData(T::kTdes2, 16, 16); },                      F::kIvLength,           S::kAes, 16, 8},
    {"AesDataHalfBlock",      [] { return AesData(T::kAes256, 16, 8); },                      F::kDataLength,         S::kAes, 8,  16},
    // A KSN whose length picks neither scheme
    {"KsnEleven",             [] { const Bytes k(11, 1); return CheckDukptKsn(k.data(), k.size()); }, F::kKsnLength, S::kAny, 11, 0},
};
// clang-format on

class DukptRefusal : public ::testing::TestWithParam<Refusal> {};

// The numbers are bytes or bit counts. For example, counter 1FFC00 has 11 bits set against a limit
// of 10; AES counter 0001FFFF has 17 against 16; and an AES-256 request from a 16-byte BDK reports
// 32 given against 16.
TEST_P(DukptRefusal, ReportsTheFaultWithItsNumbers) {
  const DukptCheck check = GetParam().call();
  EXPECT_EQ(check.fault, GetParam().fault);
  EXPECT_EQ(check.scheme, GetParam().scheme);
  EXPECT_EQ(check.given, GetParam().given);
  EXPECT_EQ(check.limit, GetParam().limit);
  // Every refusal must have some wording; the exact sentences are checked separately below.
  EXPECT_FALSE(DescribeDukptCheck(check).empty());
}

// The row name becomes the gtest name, so names must stay unique and use only letters, digits and
// underscores.
std::string RefusalName(const ::testing::TestParamInfo<Refusal>& info) {
  return info.param.name;
}

// Each row of the refusal table runs as its own test.
INSTANTIATE_TEST_SUITE_P(Table, DukptRefusal, ::testing::ValuesIn(Refusals), RefusalName);

// Lesser key types from any AES BDK: either TDES key, and AES no longer than the BDK.
TEST(DukptAesKeyTypes, AllowedFromEachBdk) {
  // From a 16-byte AES BDK, both TDES key types and AES-128 are allowed.
  for (const T type : {T::kTdes2, T::kTdes3, T::kAes128}) {
    EXPECT_TRUE(AesKeys(AesBdk128, "123456789012345600000001", type).ok());
  }
  // A key type as strong as the BDK is allowed, as is a weaker update key.
  EXPECT_TRUE(AesKeys(AesBdk192, "123456789012345600000001", T::kAes192).ok());
  EXPECT_TRUE(AesUpdateKey(AesBdk128, T::kTdes3).ok());
}

// A hand-built check paired with the exact sentence it must produce.
struct Wording {
  DukptCheck check;
  std::string text;
};

// clang-format off
const Wording Wordings[] = {
    {{F::kKsnLength, S::kAny, 11, 0},           "The KSN is 11 bytes; DUKPT takes 10 bytes (TDES DUKPT) or 12 bytes (AES DUKPT)."},
    {{F::kBdkLength, S::kTdes, 8, 0},           "The BDK is 8 bytes; TDES DUKPT takes 16 bytes (a double-length TDES key)."},
    {{F::kBdkLength, S::kAes, 20, 0},           "The BDK is 20 bytes; AES DUKPT takes 16, 24 or 32 bytes (AES-128, AES-192 or AES-256)."},
    {{F::kCounterZero, S::kAes, 0, 0},          "The KSN's transaction counter is 0; a device's first transaction uses counter 1."},
    {{F::kTooManyCounterBits, S::kTdes, 11, 10}, "The KSN's transaction counter has 11 bits set; a TDES DUKPT device skips every counter with more than 10."},
    {{F::kTooManyCounterBits, S::kAes, 17, 16},  "The KSN's transaction counter has 17 bits set; an AES DUKPT device skips every counter with more than 16."},
    {{F::kKeyTypeTooStrong, S::kAes, 32, 16},   "An AES-256 working key would be stronger than the AES-128 BDK it comes from; choose a key type no stronger than the BDK."},
    {{F::kDataLength, S::kTdes, 17, 8},         "The data is 17 bytes; it must be a whole, non-zero number of 8-byte blocks (pad it first)."},
    {{F::kNone, S::kTdes, 0, 0},                ""},
};
// clang-format on

TEST(DukptCheckWording, SaysWhatWasGivenAndWhatIsTaken) {
  // Each sentence must match exactly, and a check without a fault describes as the empty string.
  for (const Wording& w : Wordings) EXPECT_EQ(DescribeDukptCheck(w.check), w.text);
}

}  // namespace
}  // namespace tobri::testing
