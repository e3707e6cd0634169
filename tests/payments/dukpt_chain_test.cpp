// The one door to both DUKPT schemes where the DUKPT page does not reach it: a KSN read by its
// length, and the refusals that leave the caller's KSN, chain and PIN block untouched.
#include "payments/dukpt_chain.h"

#include <gtest/gtest.h>

#include <string>

#include "payments/dukpt_crypt.h"
#include "tests/support/hex.h"

namespace tobri::testing {
namespace {

struct KsnCase {
  const char* ksn;
  DukptScheme scheme;
  uint32_t counter;
};

// X9.24-1's first KSN and X9.24-3's, and the update-key counter.
const KsnCase kKsns[] = {
    {"FFFF9876543210E00001", DukptScheme::kTdes, 1},
    {"FFFF9876543210E00008", DukptScheme::kTdes, 8},
    {"1234567890123456FFFE8000", DukptScheme::kAes, 0xFFFE8000},
    {"1234567890123456FFFFFFFF", DukptScheme::kAes, 0xFFFFFFFF},
};

TEST(DukptChain, ReadsTheKsnAsTheSchemeOfItsLength) {
  for (const KsnCase& c : kKsns) {
    const Bytes bytes = HexToBytes(c.ksn);
    DukptKsn ksn;
    ASSERT_TRUE(ReadDukptKsn(bytes, ksn).ok()) << c.ksn;
    EXPECT_EQ(ksn.scheme, c.scheme) << c.ksn;
    EXPECT_EQ(ksn.counter, c.counter) << c.ksn;
    EXPECT_EQ(Bytes(ksn.span().begin(), ksn.span().end()), bytes) << c.ksn;
    EXPECT_EQ(ksn.HasUpdateKeyCounter(), c.counter == DukptAesUpdateKeyCounter) << c.ksn;
  }
}

TEST(DukptChain, RefusesAKsnOfNeitherLengthAndKeepsTheOneRead) {
  DukptKsn ksn;
  ASSERT_TRUE(ReadDukptKsn(HexToBytes("FFFF9876543210E00001"), ksn).ok());
  for (const char* hex : {"", "FFFF98765432", "FFFF9876543210E0000100"}) {
    const DukptCheck check = ReadDukptKsn(HexToBytes(hex), ksn);
    EXPECT_EQ(check.fault, DukptFault::kKsnLength) << hex;
    EXPECT_EQ(check.scheme, DukptScheme::kAny) << hex;
    EXPECT_EQ(ksn.scheme, DukptScheme::kTdes) << hex;
    EXPECT_EQ(ksn.counter, 1u) << hex;
  }
}

TEST(DukptChain, RefusesAKsnNotReadAndAPinBlockOfAnotherLength) {
  const Bytes bdk = HexToBytes("0123456789ABCDEFFEDCBA9876543210");
  DukptKeyChain chain;
  DukptKsn ksn;
  EXPECT_EQ(DeriveDukptKeys(ksn, {true, bdk}, chain).fault, DukptFault::kKsnLength);
  EXPECT_TRUE(chain.working_keys.empty());

  ASSERT_TRUE(ReadDukptKsn(HexToBytes("FFFF9876543210E00001"), ksn).ok());
  ASSERT_TRUE(DeriveDukptKeys(ksn, {true, bdk}, chain).ok());
  Bytes block = HexToBytes("041274EDCBA9876F00");
  const DukptCheck check = DukptCryptPinBlock(chain, kEncrypt, {}, block);
  EXPECT_EQ(check.fault, DukptFault::kPinBlockLength);
  EXPECT_EQ(check.given, 9u);
  EXPECT_EQ(check.limit, 8u);
  EXPECT_EQ(BytesToHex(block), "041274EDCBA9876F00");
}

}  // namespace
}  // namespace tobri::testing
