#include "tests/ciphers/cipher_test_support.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace tobri::testing {

void PrintTo(const CipherCase& c, std::ostream* os) {
  *os << c.group << " #" << c.index << ": key " << BytesToHex(c.key) << ", plaintext "
      << BytesToHex(c.plaintext) << ", ciphertext " << BytesToHex(c.ciphertext);
}

std::vector<CipherCase> LoadCipherCases(const std::string& file,
                                        const std::function<bool(const std::string&)>& keep) {
  std::vector<CipherCase> cases;
  const auto json = LoadVectorFile(file);
  for (const auto& group : json.at("groups")) {
    const std::string name = group.at("name");
    if (!keep(name)) continue;
    int index = 0;
    for (const auto& row : group.at("cases")) {
      const auto& keyed = row.contains("key") ? row : group;
      cases.push_back({name, index++, HexToBytes(keyed.at("key")), HexToBytes(row.at("plaintext")),
                       HexToBytes(row.at("ciphertext"))});
    }
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<CipherCase>& info) {
  std::string name;
  for (char ch : info.param.group) {
    if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
  }
  return name + "_" + std::to_string(info.param.index);
}

Bytes BiasedRandomBytes(std::mt19937_64& rng, size_t n) {
  Bytes bytes(n);
  switch (rng() % 8) {
    case 0:
      return Bytes(n, 0x00);
    case 1:
      return Bytes(n, 0xff);
    case 2:
      for (auto& b : bytes) b = std::array<uint8_t, 4>{0x00, 0x01, 0xff, 0x80}[rng() % 4];
      return bytes;
    default:
      for (auto& b : bytes) b = static_cast<uint8_t>(rng());
      if (n > 0 && rng() % 2 == 0)
        bytes[rng() % n] = static_cast<uint8_t>(rng() % 2 == 0 ? 0x00 : 0xff);
      return bytes;
  }
}

void CheckBlocksKnownAnswer(const BlocksFunction& run, const CipherCase& c, size_t block_bytes) {
  ASSERT_EQ(c.plaintext.size() % block_bytes, 0u);
  ASSERT_EQ(c.ciphertext.size(), c.plaintext.size());
  const size_t blocks = c.plaintext.size() / block_bytes;

  Bytes out(c.plaintext.size());
  run(c.key, c.plaintext.data(), out.data(), blocks, kEncrypt);
  EXPECT_EQ(BytesToHex(out), BytesToHex(c.ciphertext)) << "encrypt";
  run(c.key, c.ciphertext.data(), out.data(), blocks, kDecrypt);
  EXPECT_EQ(BytesToHex(out), BytesToHex(c.plaintext)) << "decrypt";

  Bytes data = c.plaintext;
  run(c.key, data.data(), data.data(), blocks, kEncrypt);
  EXPECT_EQ(BytesToHex(data), BytesToHex(c.ciphertext)) << "encrypt in place";
  run(c.key, data.data(), data.data(), blocks, kDecrypt);
  EXPECT_EQ(BytesToHex(data), BytesToHex(c.plaintext)) << "decrypt in place";
}

void CompareBlockEngines(const BlocksFunction& reference, const BlocksFunction& tested,
                         const std::vector<size_t>& key_lengths, size_t block_bytes, int count,
                         size_t max_blocks) {
  std::mt19937_64 rng(RandomSeed);
  for (int n = 0; n < count; ++n) {
    const Bytes key = BiasedRandomBytes(rng, key_lengths[rng() % key_lengths.size()]);
    const Bytes data = BiasedRandomBytes(rng, block_bytes * (1 + rng() % max_blocks));
    const size_t blocks = data.size() / block_bytes;
    // Buffers of the page's text or of a mode's feedback need not be aligned.
    const size_t offset = static_cast<size_t>(n) % 16;
    for (CipherDirection direction : {kEncrypt, kDecrypt}) {
      SCOPED_TRACE("seed " + std::to_string(RandomSeed) + ", case " + std::to_string(n) +
                   ", direction " + std::to_string(direction) + ", offset " +
                   std::to_string(offset) + ": key " + BytesToHex(key) + ", data " +
                   BytesToHex(data));
      Bytes expected(data.size());
      reference(key, data.data(), expected.data(), blocks, direction);
      Bytes in(offset, 0);
      in.insert(in.end(), data.begin(), data.end());
      Bytes out(in.size());
      tested(key, in.data() + offset, out.data() + offset, blocks, direction);
      ASSERT_EQ(BytesToHex(out.data() + offset, data.size()), BytesToHex(expected))
          << "out of place";
      tested(key, in.data() + offset, in.data() + offset, blocks, direction);
      ASSERT_EQ(BytesToHex(in.data() + offset, data.size()), BytesToHex(expected)) << "in place";
    }
  }
}

bool HasZeroRotation(const Bytes& key) {
  uint32_t masking[CastRounds];
  uint32_t rotation[CastRounds];
  CastKeySchedule(key.data(), masking, rotation);
  return std::find(rotation, rotation + CastRounds, 0u) != rotation + CastRounds;
}

}  // namespace tobri::testing
