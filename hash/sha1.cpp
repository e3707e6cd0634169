// SHA-1 message digest, FIPS 180-4 (Secure Hash Standard), sections 5 and 6.1.
// Full blocks are compressed straight from the caller's data; only a block that a piece leaves
// unfinished, and the padded tail, are copied into the context.
#include "hash/sha1.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tobri {
namespace {

constexpr size_t BlockBytes = Sha1BlockBytes;

// Initial hash value H(0), section 5.3.1.
// clang-format off
constexpr std::array<uint32_t, 5> InitialHash = {
    0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
// clang-format on

// Constants K for steps 0-19, 20-39, 40-59 and 60-79, section 4.2.1.
// clang-format off
constexpr std::array<uint32_t, 4> RoundConstants = {
    0x5a827999, 0x6ed9eba1, 0x8f1bbcdc, 0xca62c1d6};
// clang-format on

uint32_t RotateLeft(uint32_t x, int n) {
  return (x << n) | (x >> (32 - n));
}

uint32_t LoadBigEndian(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

void StoreBigEndian(uint32_t x, uint8_t* p) {
  p[0] = static_cast<uint8_t>(x >> 24);
  p[1] = static_cast<uint8_t>(x >> 16);
  p[2] = static_cast<uint8_t>(x >> 8);
  p[3] = static_cast<uint8_t>(x);
}

// The functions f_t of section 4.1.1: Ch, Parity, Maj, Parity.
uint32_t Choose(uint32_t x, uint32_t y, uint32_t z) {
  return (x & y) ^ (~x & z);
}
uint32_t Parity(uint32_t x, uint32_t y, uint32_t z) {
  return x ^ y ^ z;
}
uint32_t Majority(uint32_t x, uint32_t y, uint32_t z) {
  return (x & y) ^ (x & z) ^ (y & z);
}

// Section 6.1.2 steps 1-4 for one 64-byte block. The schedule W_t of step 1 is kept as a ring of
// its last sixteen words: W_t for t >= 16 replaces W_(t-16) in slot t mod 16, which is all that
// W_(t+1) ... W_(t+15) still need. The eighty steps of step 3 are unrolled, and instead of moving
// a, b, c, d, e down one place after every step, each step names the variables in their rotated
// roles: step t + 1 passes the variables of step t one place along.
class BlockCompressor {
 public:
  BlockCompressor(const uint8_t* block, uint32_t h[5]) : h_(h) {
    for (int t = 0; t < 16; ++t) w_[t] = LoadBigEndian(block + 4 * t);
  }

  void Run() {
    uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4];
    StepsOfFive<Choose, 0>(a, b, c, d, e);
    StepsOfFive<Choose, 5>(a, b, c, d, e);
    StepsOfFive<Choose, 10>(a, b, c, d, e);
    StepsOfFive<Choose, 15>(a, b, c, d, e);
    StepsOfFive<Parity, 20>(a, b, c, d, e);
    StepsOfFive<Parity, 25>(a, b, c, d, e);
    StepsOfFive<Parity, 30>(a, b, c, d, e);
    StepsOfFive<Parity, 35>(a, b, c, d, e);
    StepsOfFive<Majority, 40>(a, b, c, d, e);
    StepsOfFive<Majority, 45>(a, b, c, d, e);
    StepsOfFive<Majority, 50>(a, b, c, d, e);
    StepsOfFive<Majority, 55>(a, b, c, d, e);
    StepsOfFive<Parity, 60>(a, b, c, d, e);
    StepsOfFive<Parity, 65>(a, b, c, d, e);
    StepsOfFive<Parity, 70>(a, b, c, d, e);
    StepsOfFive<Parity, 75>(a, b, c, d, e);
    h_[0] += a;
    h_[1] += b;
    h_[2] += c;
    h_[3] += d;
    h_[4] += e;
  }

 private:
  // W_t, section 6.1.2 step 1, computed in step t.
  template <int t>
  uint32_t Schedule() {
    if constexpr (t < 16) {
      return w_[t];
    } else {
      const uint32_t w = RotateLeft(
          w_[(t - 3) % 16] ^ w_[(t - 8) % 16] ^ w_[(t - 14) % 16] ^ w_[(t - 16) % 16], 1);
      w_[t % 16] = w;
      return w;
    }
  }

  // Step t of section 6.1.2 step 3 with the variables in their roles for step t:
  // T = ROTL5(a) + f(b, c, d) + e + K + W_t; e = d; d = c; c = ROTL30(b); b = a; a = T. Here the
  // new a is written over e, and b is rotated in place; the caller renames the rest.
  template <uint32_t (*Function)(uint32_t, uint32_t, uint32_t), int t>
  void Step(uint32_t a, uint32_t& b, uint32_t c, uint32_t d, uint32_t& e) {
    e += RotateLeft(a, 5) + Function(b, c, d) + RoundConstants[t / 20] + Schedule<t>();
    b = RotateLeft(b, 30);
  }

  // Five steps bring the variables back to their own roles.
  template <uint32_t (*Function)(uint32_t, uint32_t, uint32_t), int t>
  void StepsOfFive(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e) {
    Step<Function, t>(a, b, c, d, e);
    Step<Function, t + 1>(e, a, b, c, d);
    Step<Function, t + 2>(d, e, a, b, c);
    Step<Function, t + 3>(c, d, e, a, b);
    Step<Function, t + 4>(b, c, d, e, a);
  }

  uint32_t* h_;
  uint32_t w_[16];
};

void CompressBlock(const uint8_t* block, uint32_t h[5]) {
  BlockCompressor(block, h).Run();
}

}  // namespace

// Section 6.1.1: H(0).
void Sha1Start(Sha1Context& context) {
  std::memcpy(context.h, InitialHash.data(), sizeof context.h);
  context.length = 0;
}

// Section 6.1.2 over the blocks as they fill: first the block a previous piece left unfinished,
// then every full block of data in place, then the rest kept for the next piece.
void Sha1Update(Sha1Context& context, const uint8_t* data, size_t length) {
  if (length == 0) return;
  size_t pending = static_cast<size_t>(context.length % BlockBytes);
  context.length += length;
  if (pending > 0) {
    const size_t taken = std::min(length, BlockBytes - pending);
    std::memcpy(context.pending + pending, data, taken);
    data += taken;
    length -= taken;
    pending += taken;
    if (pending < BlockBytes) return;
    CompressBlock(context.pending, context.h);
  }
  for (; length >= BlockBytes; data += BlockBytes, length -= BlockBytes) {
    CompressBlock(data, context.h);
  }
  if (length > 0) std::memcpy(context.pending, data, length);
}

// Section 5.1.1: the bytes after the last full block, then 0x80, zeros, and the length in bits as
// a 64-bit big-endian number ending the last block. The tail needs a second block when fewer than
// 9 bytes are left after the message bytes.
void Sha1Finish(Sha1Context& context, uint8_t digest[Sha1DigestBytes]) {
  const size_t tail_length = static_cast<size_t>(context.length % BlockBytes);
  const uint64_t bit_length = context.length * 8;
  uint8_t buffer[2 * BlockBytes] = {};
  std::memcpy(buffer, context.pending, tail_length);
  buffer[tail_length] = 0x80;
  const size_t padded_length = tail_length + 9 <= BlockBytes ? BlockBytes : 2 * BlockBytes;
  StoreBigEndian(static_cast<uint32_t>(bit_length >> 32), buffer + padded_length - 8);
  StoreBigEndian(static_cast<uint32_t>(bit_length), buffer + padded_length - 4);
  for (size_t offset = 0; offset < padded_length; offset += BlockBytes) {
    CompressBlock(buffer + offset, context.h);
  }
  for (int i = 0; i < 5; ++i) StoreBigEndian(context.h[i], digest + 4 * i);
}

void Sha1Digest(const uint8_t* message, uint32_t length, uint8_t digest[Sha1DigestBytes]) {
  Sha1Context context;
  Sha1Start(context);
  Sha1Update(context, message, length);
  Sha1Finish(context, digest);
}

}  // namespace tobri
