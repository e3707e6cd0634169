// Every digest against the FIPS 180-4, FIPS 202 and RFC 1321 examples in vectors/hashes.json and
// against OpenSSL's EVP digests (SHA-1 there is the independent one) at lengths around the block
// edges and at 64 MiB; HMAC against RFC 4231 and RFC 2202 in vectors/hmac.json and against
// OpenSSL's EVP_MAC "HMAC" with keys shorter than, equal to and longer than the block.
#include "hash/digest.h"

#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "hash/hmac.h"
#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

using testing::Bytes;
using testing::BytesToHex;
using testing::HexToBytes;
using testing::LoadVectorFile;

// Every algorithm the tests loop over. The random tests draw from one generator across this loop,
// so reordering or adding entries changes the data each later algorithm sees. The printed seed
// still reproduces a run.
constexpr DigestAlgorithm AllDigests[] = {
    DigestAlgorithm::kMd5,        DigestAlgorithm::kSha1,       DigestAlgorithm::kSha224,
    DigestAlgorithm::kSha256,     DigestAlgorithm::kSha384,     DigestAlgorithm::kSha512,
    DigestAlgorithm::kSha512_224, DigestAlgorithm::kSha512_256, DigestAlgorithm::kSha3_224,
    DigestAlgorithm::kSha3_256,   DigestAlgorithm::kSha3_384,   DigestAlgorithm::kSha3_512,
};

// A linear search on DescribeDigest names. An unknown name throws, so a vector file naming a
// digest missing here stops case loading instead of being skipped.
DigestAlgorithm DigestNamed(const std::string& name) {
  for (DigestAlgorithm a : AllDigests) {
    if (DescribeDigest(a).name == name) return a;
  }
  throw std::invalid_argument("no digest " + name);
}

// OpenSSL's names for the same digests, in the order of AllDigests.
const char* const OpenSslNames[] = {"MD5",      "SHA1",     "SHA224",     "SHA256",
                                    "SHA384",   "SHA512",   "SHA512-224", "SHA512-256",
                                    "SHA3-224", "SHA3-256", "SHA3-384",   "SHA3-512"};

// Indexes OpenSslNames by the enumerator's numeric value. This is only right while each
// DigestAlgorithm's value equals its position in AllDigests.
const char* OpenSslName(DigestAlgorithm a) {
  return OpenSslNames[static_cast<size_t>(a)];
}

// The buffer is sized from DescribeDigest. A false return from ComputeDigest is recorded by
// EXPECT_TRUE, but the buffer is still returned, so the comparison that follows also reports.
Bytes OurDigest(DigestAlgorithm a, const Bytes& data) {
  Bytes digest(DescribeDigest(a).digest_bytes);
  EXPECT_TRUE(ComputeDigest(a, data.data(), data.size(), digest.data()));
  return digest;
}

// The MAC has the digest's length. As in OurDigest, a failed call is recorded and the buffer is
// still returned.
Bytes OurHmac(DigestAlgorithm a, const Bytes& key, const Bytes& data) {
  Bytes mac(DescribeDigest(a).digest_bytes);
  EXPECT_TRUE(ComputeHmac(a, key.data(), key.size(), data.data(), data.size(), mac.data()));
  return mac;
}

// Writes into a buffer of EVP_MAX_MD_SIZE, the largest digest OpenSSL produces, then trims it to
// the n bytes written. A failing call throws, so the test errors out instead of comparing an
// untrimmed buffer.
Bytes OpenSslDigest(DigestAlgorithm a, const Bytes& data) {
  Bytes digest(EVP_MAX_MD_SIZE);
  unsigned n = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &n, EVP_get_digestbyname(OpenSslName(a)),
                 nullptr) != 1) {
    throw std::runtime_error(std::string("OpenSSL digest failed: ") + OpenSslName(a));
  }
  digest.resize(n);
  return digest;
}

// Fetches OpenSSL's HMAC implementation and passes the digest name as a parameter. Both
// unique_ptrs free their objects on every path out, the throw included.
Bytes OpenSslHmac(DigestAlgorithm a, const Bytes& key, const Bytes& data) {
  std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr),
                                                        EVP_MAC_free);
  std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> ctx(EVP_MAC_CTX_new(mac.get()),
                                                                EVP_MAC_CTX_free);
  // The parameter points into this local string's characters, so name must outlive EVP_MAC_init. A
  // size of 0 makes OpenSSL take the length from the terminating NUL.
  std::string name = OpenSslName(a);
  const OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, name.data(), 0),
      OSSL_PARAM_construct_end()};
  Bytes out(EVP_MAX_MD_SIZE);
  size_t n = 0;
  // OpenSSL refuses a null key even of length 0; one byte of storage stands in.
  const uint8_t none = 0;
  // The !ctx test comes first, so a failed EVP_MAC_CTX_new throws before the context is used.
  if (!ctx || EVP_MAC_init(ctx.get(), key.empty() ? &none : key.data(), key.size(), params) != 1 ||
      EVP_MAC_update(ctx.get(), data.data(), data.size()) != 1 ||
      EVP_MAC_final(ctx.get(), out.data(), &n, out.size()) != 1) {
    throw std::runtime_error("OpenSSL HMAC failed: " + name);
  }
  // Trims to the n bytes written, which is the digest's length.
  out.resize(n);
  return out;
}

struct DigestCase {
  std::string label;
  DigestAlgorithm algorithm;
  Bytes message;
  std::string digest;
};

// Prints the message length but not the message, which can be very long for repeated-byte cases.
void PrintTo(const DigestCase& c, std::ostream* os) {
  *os << DescribeDigest(c.algorithm).name << ": " << c.label << " (" << c.message.size()
      << " bytes)";
}

// A message is given as hex or as one text or hex byte repeated.
std::vector<DigestCase> LoadDigestCases() {
  std::vector<DigestCase> cases;
  const nlohmann::json vectors = LoadVectorFile("hashes.json");
  for (const auto& group : vectors.at("groups")) {
    const DigestAlgorithm a = DigestNamed(group.at("algorithm"));
    for (const auto& c : group.at("cases")) {
      Bytes message;
      // A repeated message takes only the first character of "text" or the first byte of "hex",
      // copied "count" times. at(0) throws when that string is empty.
      if (c.contains("message_repeat")) {
        const auto& repeat = c.at("message_repeat");
        const uint8_t byte = repeat.contains("text")
                                 ? static_cast<uint8_t>(repeat.at("text").get<std::string>().at(0))
                                 : HexToBytes(repeat.at("hex")).at(0);
        message.assign(repeat.at("count").get<size_t>(), byte);
      } else {
        message = HexToBytes(c.at("message_hex"));
      }
      // The json values for label and digest convert implicitly to std::string. A missing key
      // throws from at().
      cases.push_back({c.at("label"), a, message, c.at("digest")});
    }
  }
  return cases;
}

class DigestKnownAnswer : public ::testing::TestWithParam<DigestCase> {};

TEST_P(DigestKnownAnswer, Published) {
  const DigestCase& c = GetParam();
  EXPECT_EQ(BytesToHex(OurDigest(c.algorithm, c.message)), c.digest);
}

INSTANTIATE_TEST_SUITE_P(Fips, DigestKnownAnswer, ::testing::ValuesIn(LoadDigestCases()));

// One fixed seed feeds every random test and appears in every failure message, so a failing input
// can be regenerated.
constexpr uint64_t RandomSeed = 0x5eed0f16a5c0ffee;

Bytes RandomBytes(std::mt19937_64& rng, size_t n) {
  Bytes bytes(n);
  // Each byte is the low 8 bits of one 64-bit draw.
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
  return bytes;
}

// Every length from 0 to three blocks (the SHA-3 rates included) and some longer ones.
TEST(Digest, AgreesWithOpenSslAroundTheBlockEdges) {
  // Each test makes its own generator from the seed, so its data does not depend on which other
  // tests ran first.
  std::mt19937_64 rng(RandomSeed);
  for (DigestAlgorithm a : AllDigests) {
    const size_t block = DescribeDigest(a).block_bytes;
    // For a 64-byte block such as SHA-256's, lengths run from 0 to 193. The final length is one
    // byte past three whole blocks.
    for (size_t length = 0; length <= 3 * block + 1; ++length) {
      const Bytes data = RandomBytes(rng, length);
      // ASSERT stops the test at the first mismatch rather than reporting every later length as
      // well.
      ASSERT_EQ(BytesToHex(OurDigest(a, data)), BytesToHex(OpenSslDigest(a, data)))
          << DescribeDigest(a).name << " length " << length << " seed " << RandomSeed;
    }
  }
}

// A message given in parts of every length from 0 to a block and a half, which start and end
// anywhere in a block, has the digest of the whole.
TEST(Digest, InPartsAsWhole) {
  std::mt19937_64 rng(RandomSeed);
  for (DigestAlgorithm a : AllDigests) {
    const size_t block = DescribeDigest(a).block_bytes;
    // The odd extra 3 bytes make the last block partial. For a 64-byte block the message is 323
    // bytes.
    const Bytes data = RandomBytes(rng, 5 * block + 3);
    // Part lengths run from 1 to a block and a half, 1 to 96 for a 64-byte block, so pieces start
    // and end at every offset within a block.
    for (size_t part = 1; part <= block + block / 2; ++part) {
      DigestStream stream(a);
      // std::min shortens the last piece. With 96-byte parts over 323 bytes the calls take 96, 96,
      // 96 and 35.
      for (size_t at = 0; at < data.size(); at += part)
        stream.Update(data.data() + at, std::min(part, data.size() - at));
      Bytes digest(DescribeDigest(a).digest_bytes);
      ASSERT_TRUE(stream.Finish(digest.data()));
      ASSERT_EQ(BytesToHex(digest), BytesToHex(OurDigest(a, data)))
          << DescribeDigest(a).name << " parts of " << part << " seed " << RandomSeed;
    }
    // A stream finished with no Update must give the digest of the empty message.
    DigestStream empty(a);
    Bytes digest(DescribeDigest(a).digest_bytes);
    ASSERT_TRUE(empty.Finish(digest.data()));
    EXPECT_EQ(BytesToHex(digest), BytesToHex(OurDigest(a, {}))) << DescribeDigest(a).name;
  }
}

TEST(Digest, SixtyFourMebibytes) {
  std::mt19937_64 rng(RandomSeed);
  // 64 shifted left by 20 is 67,108,864 bytes, generated once and shared by the three algorithms
  // below.
  const Bytes data = RandomBytes(rng, size_t{64} << 20);
  for (DigestAlgorithm a :
       {DigestAlgorithm::kSha1, DigestAlgorithm::kSha256, DigestAlgorithm::kSha3_512}) {
    EXPECT_EQ(BytesToHex(OurDigest(a, data)), BytesToHex(OpenSslDigest(a, data)))
        << DescribeDigest(a).name;
  }
}

TEST(Digest, SizesMatchOpenSsl) {
  for (DigestAlgorithm a : AllDigests) {
    const EVP_MD* md = EVP_get_digestbyname(OpenSslName(a));
    ASSERT_NE(md, nullptr) << OpenSslName(a);
    // Checks the sizes in our table against OpenSSL's. For SHA-3, block_bytes must equal OpenSSL's
    // block size, which is the sponge rate.
    EXPECT_EQ(DescribeDigest(a).digest_bytes, static_cast<size_t>(EVP_MD_get_size(md)))
        << OpenSslName(a);
    EXPECT_EQ(DescribeDigest(a).block_bytes, static_cast<size_t>(EVP_MD_get_block_size(md)))
        << OpenSslName(a);
    // Every algorithm's digest and block must fit within these two bounds.
    EXPECT_LE(DescribeDigest(a).digest_bytes, MaxDigestBytes);
    EXPECT_LE(DescribeDigest(a).block_bytes, MaxDigestBlockBytes);
  }
}

struct HmacCase {
  std::string name;
  DigestAlgorithm algorithm;
  Bytes key;
  Bytes data;
  std::string mac;
  // 0 means the expected MAC is complete.
  size_t truncated_bits = 0;  // the example gives only the leftmost bits of the MAC
};

void PrintTo(const HmacCase& c, std::ostream* os) {
  *os << c.name << ": key of " << c.key.size() << " bytes, data of " << c.data.size() << " bytes";
}

std::vector<HmacCase> LoadHmacCases() {
  std::vector<HmacCase> cases;
  const nlohmann::json vectors = LoadVectorFile("hmac.json");
  for (const auto& group : vectors.at("groups")) {
    const DigestAlgorithm a = DigestNamed(group.at("hash"));
    for (const auto& c : group.at("cases")) {
      // Names a case "<group name> case <test_case>", which PrintTo then shows.
      cases.push_back({group.at("name").get<std::string>() + " case " +
                           std::to_string(c.at("test_case").get<int>()),
                       a, HexToBytes(c.at("key")), HexToBytes(c.at("data")), c.at("mac"),
                       c.value("truncated_bits", size_t{0})});
    }
  }
  return cases;
}

class HmacKnownAnswer : public ::testing::TestWithParam<HmacCase> {};

TEST_P(HmacKnownAnswer, Published) {
  const HmacCase& c = GetParam();
  const std::string mac = BytesToHex(OurHmac(c.algorithm, c.key, c.data));
  if (c.truncated_bits == 0) {
    EXPECT_EQ(mac, c.mac);
  } else {
    // Each hex digit carries 4 bits, so 128 bits must give 32 digits. The assertion stops a
    // malformed vector before the prefix comparison.
    ASSERT_EQ(c.mac.size(), c.truncated_bits / 4);
    // Compares only the leftmost digits of the full MAC with the published ones.
    EXPECT_EQ(mac.substr(0, c.mac.size()), c.mac);
  }
}

INSTANTIATE_TEST_SUITE_P(Rfc4231And2202, HmacKnownAnswer, ::testing::ValuesIn(LoadHmacCases()));

TEST(Hmac, AgreesWithOpenSsl) {
  std::mt19937_64 rng(RandomSeed);
  for (DigestAlgorithm a : AllDigests) {
    const size_t block = DescribeDigest(a).block_bytes;
    // With a 64-byte block the key lengths are 0, 1, 16, 63, 64, 65 and 135. The last two exceed
    // the block, which HMAC first shortens by hashing. A key of exactly the block is used as it
    // is.
    const size_t key_lengths[] = {0, 1, 16, block - 1, block, block + 1, 2 * block + 7};
    for (size_t key_bytes : key_lengths) {
      for (int trial = 0; trial < 8; ++trial) {
        const Bytes key = RandomBytes(rng, key_bytes);
        // Data lengths fall between 0 and 3 * block - 1, for example 0 to 191 for a 64-byte block.
        const Bytes data = RandomBytes(rng, rng() % (3 * block));
        // A failure prints the whole key in hex but only the data's length.
        ASSERT_EQ(BytesToHex(OurHmac(a, key, data)), BytesToHex(OpenSslHmac(a, key, data)))
            << DescribeDigest(a).name << " key " << BytesToHex(key) << " data length "
            << data.size() << " seed " << RandomSeed;
      }
    }
  }
}

}  // namespace
}  // namespace tobri
