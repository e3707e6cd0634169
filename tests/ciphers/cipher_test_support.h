// Shared pieces of the block-cipher tests: hex, the JSON vector files, and the one-block engines
// behind one byte-oriented face so that one runner serves them all.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ciphers/aes.h"
#include "ciphers/cast128.h"
#include "ciphers/cipher_direction.h"
#include "ciphers/des.h"
#include "ciphers/idea.h"
#include "ciphers/triple_des.h"
#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri::testing {

// A {key, plaintext, ciphertext} row of a vector file, with the group it came from.
struct CipherCase {
  std::string group;
  int index = 0;
  Bytes key;
  Bytes plaintext;
  Bytes ciphertext;
};

void PrintTo(const CipherCase& c, std::ostream* os);

// The rows of every group of file for which keep(group name) holds; a row without a key of its
// own takes its group's (aes_modes.json).
std::vector<CipherCase> LoadCipherCases(const std::string& file,
                                        const std::function<bool(const std::string&)>& keep);

// A test name made of the group's letters and digits and the row number.
std::string CaseName(const ::testing::TestParamInfo<CipherCase>& info);

// Each engine as Block and Key arrays, their conversions from and to the bytes of the vector files,
// and the call itself.
template <typename Word, size_t N>
std::array<Word, N> BigEndianWords(const Bytes& bytes) {
  std::array<Word, N> words{};
  for (size_t i = 0; i < bytes.size(); ++i) {
    words[i / sizeof(Word)] = static_cast<Word>(words[i / sizeof(Word)] << 8 | bytes[i]);
  }
  return words;
}

template <typename Word, size_t N>
Bytes BigEndianBytes(const std::array<Word, N>& words) {
  Bytes bytes;
  for (Word w : words) {
    for (size_t j = sizeof(Word); j-- > 0;) bytes.push_back(static_cast<uint8_t>(w >> (8 * j)));
  }
  return bytes;
}

// DES, IDEA and CAST-128 take big-endian words of one width for both block and key.
template <typename Word, size_t BlockWords, size_t KeyWords, auto CryptFunction>
struct WordEngine {
  using Block = std::array<Word, BlockWords>;
  using Key = std::array<Word, KeyWords>;
  static constexpr size_t BlockBytes = sizeof(Word) * BlockWords;
  static constexpr size_t KeyBytes = sizeof(Word) * KeyWords;
  static Block ToBlock(const Bytes& b) { return BigEndianWords<Word, BlockWords>(b); }
  static Key ToKey(const Bytes& b) { return BigEndianWords<Word, KeyWords>(b); }
  static Bytes FromBlock(const Block& b) { return BigEndianBytes(b); }
  static Bytes FromKey(const Key& k) { return BigEndianBytes(k); }
  static void Crypt(Block& b, const Key& k, CipherDirection d) {
    CryptFunction(b.data(), k.data(), d);
  }
};

using DesEngine = WordEngine<uint32_t, 2, 2, DesCryptBlock>;
using TripleDesEngine = WordEngine<uint32_t, 2, TripleDesKeyWords, TripleDesCryptBlock>;
using IdeaEngine = WordEngine<uint16_t, IdeaBlockWords, IdeaKeyWords, IdeaCryptBlock>;
using CastEngine = WordEngine<uint8_t, CastBlockBytes, CastKeyBytes, CastCryptBlock>;

// FIPS 197 byte g sits at row g % 4, column g / 4 of the row-major matrix.
struct AesEngine {
  using Block = std::array<int32_t, 16>;
  using Key = std::array<int32_t, 16>;
  static constexpr size_t BlockBytes = 16;
  static constexpr size_t KeyBytes = 16;
  static Block ToBlock(const Bytes& b) {
    Block m{};
    for (size_t g = 0; g < 16; ++g) m[4 * (g % 4) + g / 4] = b[g];
    return m;
  }
  static Key ToKey(const Bytes& b) { return ToBlock(b); }
  static Bytes FromBlock(const Block& m) {
    Bytes b(16);
    for (size_t g = 0; g < 16; ++g) b[g] = static_cast<uint8_t>(m[4 * (g % 4) + g / 4]);
    return b;
  }
  static Bytes FromKey(const Key& k) { return FromBlock(k); }
  static void Crypt(Block& b, const Key& k, CipherDirection d) {
    AesCryptBlock(b.data(), k.data(), d);
  }
};

// Runs the engine on a copy of block and returns the result as bytes.
template <typename Engine>
Bytes Crypt(const Bytes& block, const Bytes& key, CipherDirection direction) {
  auto b = Engine::ToBlock(block);
  const auto k = Engine::ToKey(key);
  Engine::Crypt(b, k, direction);
  return Engine::FromBlock(b);
}

// The known-answer check of every engine: encryption gives the ciphertext, decryption gives the
// plaintext back, and neither touches the key.
template <typename Engine>
void CheckKnownAnswer(const CipherCase& c) {
  ASSERT_EQ(c.key.size(), Engine::KeyBytes);
  ASSERT_EQ(c.plaintext.size(), Engine::BlockBytes);
  ASSERT_EQ(c.ciphertext.size(), Engine::BlockBytes);
  const auto key = Engine::ToKey(c.key);

  auto block = Engine::ToBlock(c.plaintext);
  Engine::Crypt(block, key, kEncrypt);
  EXPECT_EQ(BytesToHex(Engine::FromBlock(block)), BytesToHex(c.ciphertext)) << "encrypt";

  block = Engine::ToBlock(c.ciphertext);
  Engine::Crypt(block, key, kDecrypt);
  EXPECT_EQ(BytesToHex(Engine::FromBlock(block)), BytesToHex(c.plaintext)) << "decrypt";

  EXPECT_EQ(BytesToHex(Engine::FromKey(key)), BytesToHex(c.key)) << "key changed";
}

// One implementation of a cipher over whole blocks: prepares key, then runs `blocks` blocks from in
// to out in the direction given.
using BlocksFunction = std::function<void(const Bytes& key, const uint8_t* in, uint8_t* out,
                                          size_t blocks, CipherDirection direction)>;

// The known-answer check of an engine over whole blocks: all the row's blocks in one call, both
// directions, out of place and in place.
void CheckBlocksKnownAnswer(const BlocksFunction& run, const CipherCase& c, size_t block_bytes);

// `count` random keys (of the lengths given, biased) and one to max_blocks random blocks each,
// both directions: tested gives what reference gives, out of place and in place, its data at an
// offset of 0 to 15 bytes from where the allocator puts it. A failure names the seed, key and data.
void CompareBlockEngines(const BlocksFunction& reference, const BlocksFunction& tested,
                         const std::vector<size_t>& key_lengths, size_t block_bytes, int count,
                         size_t max_blocks = 4);

// Random bytes biased towards the hard shapes: whole runs of 00 or FF bytes and single 00/01/FF
// bytes among random ones.
Bytes BiasedRandomBytes(std::mt19937_64& rng, size_t n);

// Whether some rotation key Kr(i) of this 16-byte CAST-128 key is 0.
bool HasZeroRotation(const Bytes& key);

// The seed of every randomised cipher test; printed with each failure.
inline constexpr uint64_t RandomSeed = 0x70b41c1f3e5d2a97;

}  // namespace tobri::testing
