// RSA keys built from components and generated: every missing component computed as OpenSSL's
// own key generation gives it, every typed one checked.
#include "pubkey/rsa_key.h"

#include <gtest/gtest.h>

#include "pubkey/key_io.h"
#include "tests/support/hex.h"

namespace tobri {
namespace {

using testing::BytesToHex;

std::string Hex(const SecretBytes& bytes) {
  return BytesToHex(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

const RsaKeyFields& Generated() {
  static const RsaKeyFields fields = [] {
    // From 2048 bits on, libcrypto generates as FIPS 186-5 says: d = e^-1 mod lcm(p-1, q-1).
    RsaKeyMade made = GenerateRsaKey(2048, std::vector<uint8_t>{0x01, 0x00, 0x01});
    EXPECT_TRUE(made.ok()) << made.message;
    return RsaFieldsOf(made.key.get());
  }();
  return fields;
}

void ExpectSameKey(const RsaKeyFields& a, const RsaKeyFields& b) {
  EXPECT_EQ(a.bits, b.bits);
  EXPECT_EQ(BytesToHex(a.n), BytesToHex(b.n));
  EXPECT_EQ(BytesToHex(a.e), BytesToHex(b.e));
  EXPECT_EQ(Hex(a.d), Hex(b.d));
  EXPECT_EQ(Hex(a.dp), Hex(b.dp));
  EXPECT_EQ(Hex(a.dq), Hex(b.dq));
}

TEST(RsaGenerate, ExactBitsAndExponent) {
  for (int bits : {512, 1000, 1024}) {
    RsaKeyMade made = GenerateRsaKey(bits, std::vector<uint8_t>{0x03});
    ASSERT_TRUE(made.ok()) << made.message;
    RsaKeyFields fields = RsaFieldsOf(made.key.get());
    EXPECT_EQ(fields.bits, bits);
    EXPECT_EQ(BytesToHex(fields.e), "03");
    EXPECT_TRUE(IsPrivateKey(made.key.get()));
  }
  EXPECT_EQ(GenerateRsaKey(511, std::vector<uint8_t>{0x03}).message,
            "Keys of 512 to 8192 bits are generated.");
  EXPECT_EQ(GenerateRsaKey(1024, std::vector<uint8_t>{0x04}).message,
            "e must be odd and at least 3.");
  EXPECT_EQ(GenerateRsaKey(1024, std::vector<uint8_t>{0x01}).message,
            "e must be odd and at least 3.");
}

TEST(RsaGenerate, ProgressCanGiveUp) {
  int calls = 0;
  RsaKeyMade made = GenerateRsaKey(1024, std::vector<uint8_t>{0x01, 0x00, 0x01}, [&] {
    ++calls;
    return false;
  });
  EXPECT_FALSE(made.ok());
  EXPECT_GT(calls, 0);
}

TEST(RsaBuild, FromPQAndEGivesOpensslsKey) {
  const RsaKeyFields& g = Generated();
  RsaKeyMade made = BuildRsaKey({{}, g.e, {}, g.p, g.q, {}, {}, {}});
  ASSERT_TRUE(made.ok()) << made.message;
  RsaKeyFields built = RsaFieldsOf(made.key.get());
  ExpectSameKey(built, g);
  EXPECT_EQ(Hex(built.qinv), Hex(g.qinv));
}

TEST(RsaBuild, FromNEDRecoversThePrimesLargerFirst) {
  const RsaKeyFields& g = Generated();
  RsaKeyMade made = BuildRsaKey({g.n, g.e, g.d, {}, {}, {}, {}, {}});
  ASSERT_TRUE(made.ok()) << made.message;
  RsaKeyFields built = RsaFieldsOf(made.key.get());
  ExpectSameKey(built, g);
  const bool p_first = Hex(g.p) > Hex(g.q) || Hex(g.p).size() > Hex(g.q).size();
  EXPECT_EQ(Hex(built.p), p_first ? Hex(g.p) : Hex(g.q));
  EXPECT_EQ(Hex(built.q), p_first ? Hex(g.q) : Hex(g.p));
}

TEST(RsaBuild, EveryTypedComponentKeptAndChecked) {
  const RsaKeyFields& g = Generated();
  RsaKeyMade all = BuildRsaKey({g.n, g.e, g.d, g.p, g.q, g.dp, g.dq, g.qinv});
  ASSERT_TRUE(all.ok()) << all.message;
  ExpectSameKey(RsaFieldsOf(all.key.get()), g);

  auto changed = [](const SecretBytes& bytes) {
    SecretBytes other = bytes;
    other[other.size() - 1] ^= 2;
    return other;
  };
  std::vector<uint8_t> other_n = g.n;
  other_n.back() ^= 2;
  struct Case {
    RsaComponents typed;
    const char* message;
  };
  const Case cases[] = {
      {{other_n, g.e, {}, g.p, g.q, {}, {}, {}}, "n is not p·q."},
      {{g.n, g.e, changed(g.d), g.p, g.q, {}, {}, {}},
       "d does not match: e·d is not 1 modulo λ(n)."},
      {{g.n, g.e, {}, g.p, g.q, changed(g.dp), {}, {}}, "dP does not match d mod (p−1)."},
      {{g.n, g.e, {}, g.p, g.q, {}, changed(g.dq), {}}, "dQ does not match d mod (q−1)."},
      {{g.n, g.e, {}, g.p, g.q, {}, {}, changed(g.qinv)}, "qInv does not match q⁻¹ mod p."},
      {{g.n, g.e, changed(g.d), {}, {}, {}, {}, {}},
       "p and q cannot be found from n, e and d: d does not belong to n and e."},
      {{g.n, g.e, {}, g.p, {}, {}, {}, {}}, "p and q are needed together."},
      {{g.n, g.e, {}, changed(g.p), g.q, {}, {}, {}}, "p is not a prime."},
      {{{}, g.e, g.d, {}, {}, {}, {}, {}}, "n is needed with d; or give p and q."},
      {{g.n, {}, {}, {}, {}, {}, {}, {}}, "e is needed to build a key."},
      {{g.n, {0x02}, {}, {}, {}, {}, {}, {}}, "e must be odd and at least 3."},
      {{std::vector<uint8_t>(63, 0xFF), {0x03}, {}, {}, {}, {}, {}, {}},
       "The modulus has 504 bits; moduli of 512 to 16384 bits are read."},
  };
  for (const Case& c : cases) {
    RsaKeyMade made = BuildRsaKey(c.typed);
    EXPECT_EQ(made.message, c.message);
    EXPECT_FALSE(made.key);
  }
}

TEST(RsaBuild, PublicFromNAndE) {
  const RsaKeyFields& g = Generated();
  RsaKeyMade made = BuildRsaKey({g.n, g.e, {}, {}, {}, {}, {}, {}});
  ASSERT_TRUE(made.ok()) << made.message;
  EXPECT_FALSE(IsPrivateKey(made.key.get()));
  RsaKeyFields built = RsaFieldsOf(made.key.get());
  EXPECT_EQ(BytesToHex(built.n), BytesToHex(g.n));
  EXPECT_TRUE(built.d.empty());
  EXPECT_TRUE(built.qinv.empty());
}

}  // namespace
}  // namespace tobri
