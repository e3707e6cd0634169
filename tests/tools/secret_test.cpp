// The secret buffer, the random source and the constant-time comparison.
#include <gtest/gtest.h>

#include <vector>

#include "tools/constant_time.h"
#include "tools/random.h"
#include "tools/secret_bytes.h"

namespace tobri {
namespace {

// Equal or not wherever the bytes differ: first, last, one bit, every bit, the length; nothing
// to compare is equal.
TEST(ConstantTimeEqual, FindsADifferenceAnywhereAndInTheLength) {
  struct Case {
    std::vector<uint8_t> a, b;
    bool equal;
  };
  const std::vector<uint8_t> mac = {0x07, 0x0A, 0x16, 0xB4, 0x6B, 0x4D, 0x41, 0x44};
  const Case cases[] = {
      {mac, mac, true},
      {mac, {0x06, 0x0A, 0x16, 0xB4, 0x6B, 0x4D, 0x41, 0x44}, false},
      {mac, {0x07, 0x0A, 0x16, 0xB4, 0x6B, 0x4D, 0x41, 0xC4}, false},
      {mac, {0xF8, 0xF5, 0xE9, 0x4B, 0x94, 0xB2, 0xBE, 0xBB}, false},
      {{}, {}, true},
      {{1, 2, 3}, {1, 2, 3}, true},
      {{1, 2, 3}, {0, 2, 3}, false},
      {{1, 2, 3}, {1, 2, 2}, false},
      {{1, 2, 3}, {1, 2}, false},
      {{}, {0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ConstantTimeEqual(c.a, c.b), c.equal);
}

TEST(SecretBytes, HoldsCopiesAndComparesItsBytes) {
  SecretBytes key({0x01, 0x23, 0x45});
  SecretBytes copy = key;
  EXPECT_TRUE(copy == key);
  copy[0] = 0xFF;
  EXPECT_FALSE(copy == key);
  copy.resize(5);
  ASSERT_EQ(copy.size(), 5u);
  EXPECT_EQ(copy[1], 0x23);
  EXPECT_EQ(copy[4], 0);
  copy.resize(1);
  EXPECT_EQ(copy.size(), 1u);
  copy.clear();
  EXPECT_TRUE(copy.empty());
  SecretBytes moved = std::move(key);
  EXPECT_EQ(moved.size(), 3u);
}

TEST(FillRandom, FillsEveryByte) {
  // 64 bytes all zero after a fill would be a fault (odds 2^-512).
  std::vector<uint8_t> bytes(64, 0);
  ASSERT_TRUE(FillRandom(bytes));
  EXPECT_NE(bytes, std::vector<uint8_t>(64, 0));
  std::vector<uint8_t> none;
  EXPECT_TRUE(FillRandom(none));
}

}  // namespace
}  // namespace tobri
