// SHA-1 against the FIPS 180 examples and padding-boundary digests in vectors/sha1.json, whole
// and in pieces, and against OpenSSL's SHA1 at every length around the first block edges.
#include "hash/sha1.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <cstdio>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

using testing::BytesToHex;
using testing::HexToBytes;

std::string DigestHex(const std::vector<uint8_t>& message) {
  uint8_t digest[Sha1DigestBytes];
  Sha1Digest(message.data(), static_cast<uint32_t>(message.size()), digest);
  return BytesToHex(digest, sizeof digest);
}

struct Sha1Case {
  std::string name;
  std::vector<uint8_t> message;
  std::string digest;
};

void PrintTo(const Sha1Case& c, std::ostream* os) {
  *os << c.name << " (" << c.message.size() << " bytes)";
}

// Each case gives its message either as hex or as one byte repeated.
std::vector<Sha1Case> LoadSha1Cases() {
  const auto json = testing::LoadVectorFile("sha1.json");
  std::vector<Sha1Case> cases;
  for (const auto& group : json.at("groups")) {
    for (const auto& c : group.at("cases")) {
      Sha1Case row;
      row.name = "length" + std::to_string(c.at("length").get<size_t>());
      if (c.contains("message_repeat")) {
        const auto& repeat = c.at("message_repeat");
        row.message.assign(repeat.at("count").get<size_t>(),
                           HexToBytes(repeat.at("byte_hex").get<std::string>()).at(0));
        row.name += "_repeated";
      } else {
        row.message = HexToBytes(c.at("message_hex").get<std::string>());
      }
      if (c.contains("message_ascii")) row.name += "_fips";
      row.digest = c.at("digest").get<std::string>();
      cases.push_back(std::move(row));
    }
  }
  return cases;
}

// The digest of message given to Sha1Update in pieces that end at each of cuts (ascending), and
// a last piece to the end.
std::string DigestInPiecesHex(const std::vector<uint8_t>& message,
                              const std::vector<size_t>& cuts) {
  Sha1Context context;
  Sha1Start(context);
  size_t from = 0;
  for (size_t cut : cuts) {
    Sha1Update(context, message.data() + from, cut - from);
    from = cut;
  }
  Sha1Update(context, message.data() + from, message.size() - from);
  uint8_t digest[Sha1DigestBytes];
  Sha1Finish(context, digest);
  return BytesToHex(digest, sizeof digest);
}

std::string CutsText(const std::vector<size_t>& cuts) {
  std::string text;
  for (size_t cut : cuts) text += " " + std::to_string(cut);
  return text;
}

class Sha1KnownAnswer : public ::testing::TestWithParam<Sha1Case> {};

TEST_P(Sha1KnownAnswer, GivesPublishedDigest) {
  const Sha1Case& c = GetParam();
  EXPECT_EQ(DigestHex(c.message), c.digest);
}

// Messages of up to two blocks are cut in two and in three at every place, empty pieces
// included; the longer ones go in pieces of lengths that start and end anywhere in a block.
TEST_P(Sha1KnownAnswer, GivesPublishedDigestInPieces) {
  const Sha1Case& c = GetParam();
  const size_t n = c.message.size();
  if (n <= 2 * Sha1BlockBytes) {
    for (size_t i = 0; i <= n; ++i) {
      for (size_t j = i; j <= n; ++j) {
        ASSERT_EQ(DigestInPiecesHex(c.message, {i, j}), c.digest) << "cut at" << CutsText({i, j});
      }
    }
    return;
  }
  constexpr size_t PieceLengths[] = {1, 63, 64, 65, 127, 4097, 0, 100000};
  std::vector<size_t> cuts;
  for (size_t at = 0, k = 0; at + PieceLengths[k] < n; k = (k + 1) % std::size(PieceLengths)) {
    at += PieceLengths[k];
    cuts.push_back(at);
  }
  EXPECT_EQ(DigestInPiecesHex(c.message, cuts), c.digest);
}

// Source: FIPS 180-2 Appendix A and boundary lengths computed with Python's hashlib
// (see vectors/SOURCES.md).
INSTANTIATE_TEST_SUITE_P(Vectors, Sha1KnownAnswer, ::testing::ValuesIn(LoadSha1Cases()),
                         [](const ::testing::TestParamInfo<Sha1Case>& param_info) {
                           return param_info.param.name;
                         });

std::string OpenSslDigestHex(const std::vector<uint8_t>& message) {
  uint8_t digest[SHA_DIGEST_LENGTH];
  SHA1(message.data(), message.size(), digest);
  return BytesToHex(digest, sizeof digest);
}

// Every length from 0 to 300 crosses the padding edges of the first four blocks
// (tail lengths 55/56, 63/64); 32,760 bytes is the longest message the page accepts.
// Each message sits in a vector of its exact size so a sanitizer build sees any over-read.
TEST(Sha1Differential, MatchesOpenSslAtEveryLengthAroundBlockEdges) {
  constexpr unsigned Seed = 20240518;
  std::mt19937 random(Seed);
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 300; ++n) lengths.push_back(n);
  lengths.push_back(32760);
  for (size_t n : lengths) {
    std::vector<uint8_t> message(n);
    for (auto& byte : message) byte = static_cast<uint8_t>(random());
    ASSERT_EQ(DigestHex(message), OpenSslDigestHex(message)) << "length " << n << ", seed " << Seed;
  }
}

}  // namespace
}  // namespace tobri
