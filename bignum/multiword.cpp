// Multi-word integers: length, comparison, copy, addition, subtraction, schoolbook
// multiplication, and the word and word-range kernels the long division is built from.
#include "bignum/multiword.h"

#include <bit>
#include <cassert>

#include "bignum/multiword_steps.h"

namespace tobri {

using mwsteps::AllOnes;
using mwsteps::MultiplyHalves;

namespace {

// c[0..lb) += (xh * 2^16 + xl) * b[0..lb); returns the carry word out of the top.
template <bool Small>
uint32_t AddRowLoop(uint32_t* c, uint32_t xh, uint32_t xl, const uint32_t* b, int lb) {
  uint32_t carry = 0;
  for (int j = 0; j < lb; ++j) {
    uint32_t high, low;
    mwsteps::MultiplyWord<Small>(xh, xl, b[j], high, low);
    // x * b[j] + c[j] + carry < 2^64, so the new carry fits in one word. The incoming carry is
    // added last, which keeps the chain from one word to the next short.
    uint32_t t = c[j] + low;
    high += t < low ? 1 : 0;
    t += carry;
    carry = high + (t < carry ? 1 : 0);
    c[j] = t;
  }
  return carry;
}

// c[0..lb) += x * b[0..lb); returns the carry word out of the top: one row of the schoolbook
// product. A multiplier below 2^16, as the inverse's quotient words mostly are, needs two
// 16 x 16-bit products a word instead of four, and the commonest of them, 1, none.
uint32_t AddRowWords(uint32_t* c, uint32_t x, const uint32_t* b, int lb) {
  if (x == 1) return mwsteps::AddWordsTo(c, b, lb);
  if ((x >> 16) == 0) return AddRowLoop<true>(c, 0, x, b, lb);
  return AddRowLoop<false>(c, x >> 16, x & 0xFFFF, b, lb);
}

// c[0..lb] += x * b[offset..offset+lb), where c[lb] is still 0, b split into halves beforehand: one
// row of the schoolbook product, its word products formed first and then added with their carries.
void MultiplyAddSplitRow(uint32_t* c, uint32_t x, const mwsteps::Halves& b, int offset, int lb) {
  uint32_t high[MultiWordCapacity], low[MultiWordCapacity];
  mwsteps::MultiplyRow(static_cast<uint16_t>(x >> 16), static_cast<uint16_t>(x & 0xFFFF), b, offset,
                       lb, high, low);
  c[lb] = mwsteps::AddRow(c, high, low, lb);
}

// c[0..2n) = a[0..n)^2, c cleared beforehand: each cross product a[i] a[j], i < j, is formed once
// and doubled, which halves the work of a plain product. 2n <= 257.
void Square(const uint32_t* a, int n, uint32_t* c) {
  mwsteps::Halves halves;
  mwsteps::SplitHalves(a, n, halves);
  for (int i = 0; i + 1 < n; ++i) {
    MultiplyAddSplitRow(c + 2 * i + 1, a[i], halves, i + 1, n - i - 1);
  }
  // The cross products add up to less than a^2 / 2, so doubling them does not leave 2n words.
  uint32_t top = 0;
  for (int k = 0; k < 2 * n; ++k) {
    const uint32_t w = c[k];
    c[k] = (w << 1) | top;
    top = w >> 31;
  }
  uint32_t carry = 0;
  for (int i = 0; i < n; ++i) {
    uint32_t high, low;
    MultiplyHalves(a[i] >> 16, a[i] & 0xFFFF, a[i], high, low);
    c[2 * i] = mwsteps::AddWithCarry(c[2 * i], low, carry);
    c[2 * i + 1] = mwsteps::AddWithCarry(c[2 * i + 1], high, carry);
  }
}

}  // namespace

namespace mwsteps {

// Kept out of line: the multiplier halves then reach the loop as 16-bit values, which is what
// lets the compiler use 16 x 16-bit vector products.
[[gnu::noinline]] void MultiplyRow(uint16_t xh, uint16_t xl, const Halves& v, int offset, int n,
                                   uint32_t* high, uint32_t* low) {
  const uint16_t* vh = v.high + offset;
  const uint16_t* vl = v.low + offset;
  for (int i = 0; i < n; ++i) {
    const uint32_t ll = uint32_t{xl} * vl[i];
    const uint32_t lh = uint32_t{xl} * vh[i] + (ll >> 16);      // in units of 2^16
    const uint32_t mid = uint32_t{xh} * vl[i] + (lh & 0xFFFF);  // in units of 2^16
    low[i] = (mid << 16) | (ll & 0xFFFF);
    high[i] = uint32_t{xh} * vh[i] + (lh >> 16) + (mid >> 16);
  }
}

int MultiplyWords(const uint32_t* a, int la, const uint32_t* b, int lb, uint32_t* c) {
  for (int k = 0; k < la + lb; ++k) c[k] = 0;
  if (la == 0 || lb == 0) return 0;
  if (a == b) {
    Square(a, la, c);
  } else {
    mwsteps::Halves halves;
    mwsteps::SplitHalves(b, lb, halves);
    for (int i = 0; i < la; ++i) MultiplyAddSplitRow(c + i, a[i], halves, 0, lb);
  }
  return LengthBelow(c, la + lb);
}

int AddProductWords(const uint32_t* a, int la, const uint32_t* q, int lq, const uint32_t* b, int lb,
                    uint32_t* c) {
  if (lq == 0 || lb == 0) {
    CopyWords(c, a, la, la);
    return la;
  }
  const int n = (la > lq + lb ? la : lq + lb) + 1;  // the sum may carry into one more word
  CopyWords(c, a, la, n);
  for (int i = 0; i < lq; ++i) {
    // Row i: c[i ..] += q[i] * b, the carry run up through the words above the row.
    uint32_t carry = AddRowWords(c + i, q[i], b, lb);
    for (int k = i + lb; carry != 0; ++k) c[k] = AddWithCarry(c[k], 0, carry);
  }
  return LengthBelow(c, n);
}

int AddWords(const uint32_t* a, int la, const uint32_t* b, int lb, uint32_t* c) {
  if (la < lb) return AddWords(b, lb, a, la, c);
  uint32_t carry = 0;
  for (int i = 0; i < lb; ++i) c[i] = AddWithCarry(a[i], b[i], carry);
  for (int i = lb; i < la; ++i) c[i] = AddWithCarry(a[i], 0, carry);
  c[la] = carry;
  return la + static_cast<int>(carry);
}

}  // namespace mwsteps

// ---- Whole numbers ---------------------------------------------------------------------------

int MwLength(const uint32_t a[MultiWordCapacity]) {
  return mwsteps::LengthBelow(a, MultiWordCapacity);
}

int MwCompare(const uint32_t a[MultiWordCapacity], const uint32_t b[MultiWordCapacity]) {
  const int la = MwLength(a);
  const int lb = MwLength(b);
  if (la != lb) return la > lb ? MwGreater : MwSmaller;
  for (int i = la - 1; i >= 0; --i) {
    if (a[i] != b[i]) return a[i] > b[i] ? MwGreater : MwSmaller;
  }
  return MwEqual;
}

void MwClear(uint32_t a[MultiWordCapacity]) {
  for (int i = 0; i < MultiWordCapacity; ++i) a[i] = 0;
}

void MwCopy(const uint32_t src[MultiWordCapacity], uint32_t dst[MultiWordCapacity]) {
  mwsteps::CopyWords(dst, src, MwLength(src), MultiWordCapacity);
}

void MwAdd(const uint32_t a[MultiWordCapacity], const uint32_t b[MultiWordCapacity],
           uint32_t c[MultiWordCapacity]) {
  const int la = MwLength(a);
  const int lb = MwLength(b);
  const int n = la > lb ? la : lb;
  assert(n < MultiWordCapacity);
  MwClear(c);
  uint32_t carry = 0;
  for (int i = 0; i < n; ++i) c[i] = mwsteps::AddWithCarry(a[i], b[i], carry);
  c[n] = carry;
}

void MwSubtract(const uint32_t a[MultiWordCapacity], const uint32_t b[MultiWordCapacity],
                uint32_t c[MultiWordCapacity]) {
  MwClear(c);
  const int la = MwLength(a);
  const int lb = MwLength(b);
  const int n = la > lb ? la : lb;
  mwsteps::SubtractWords(c, a, b, n);  // the final borrow is dropped
  if (MwCompare(b, a) == MwGreater) {
    // Keep only as many hexadecimal digits as b has: cut the top word to the width of b's top
    // word, rounded up to whole digits. Here n is b's length, so b[n - 1] is not zero.
    const int leadingZeroDigits = (32 - WordBitLength(b[n - 1])) / 4;
    c[n - 1] &= AllOnes >> (4 * leadingZeroDigits);
  }
}

void MwMultiply(const uint32_t a[MultiWordCapacity], const uint32_t b[MultiWordCapacity],
                uint32_t c[MultiWordCapacity]) {
  const int la = MwLength(a);
  const int lb = MwLength(b);
  assert(la + lb <= MultiWordCapacity);
  // The product's own words are cleared as it is formed; those above it are cleared here.
  mwsteps::MultiplyWords(a, la, b, lb, c);
  for (int k = la + lb; k < MultiWordCapacity; ++k) c[k] = 0;
}

// ---- Words and word ranges -------------------------------------------------------------------

int WordBitLength(uint32_t x) {
  return std::bit_width(x);
}

void WordMultiply(uint32_t out[2], uint32_t x, uint32_t y) {
  MultiplyHalves(x >> 16, x & 0xFFFF, y, out[1], out[0]);
}

uint32_t MwShiftLeft(uint32_t dst[MultiWordCapacity], const uint32_t src[MultiWordCapacity],
                     int shift) {
  assert(shift >= 0);
  if (shift >= 32) return 0;
  return mwsteps::ShiftLeftWords(dst, src, MwLength(src), shift);
}

uint32_t MwShiftRight(uint32_t dst[MultiWordCapacity], const uint32_t src[MultiWordCapacity],
                      int shift) {
  assert(shift >= 0);
  if (shift >= 32) return 0;
  return mwsteps::ShiftRightWords(dst, src, MwLength(src), shift);
}

uint32_t MwSubtractAt(uint32_t dst[MultiWordCapacity], const uint32_t src[MultiWordCapacity],
                      int offset, const uint32_t* v, int n) {
  assert(offset >= 0 && n >= 0 && offset + n <= MultiWordCapacity);
  return mwsteps::SubtractWords(dst + offset, src + offset, v, n);
}

int MwCompareAt(const uint32_t a[MultiWordCapacity], int offset, const uint32_t* v, int n) {
  assert(offset >= 0 && n >= 0 && offset + n <= MultiWordCapacity);
  return mwsteps::CompareWords(a + offset, v, n);
}

uint32_t MwSubtractWordMultipleAt(uint32_t dst[MultiWordCapacity],
                                  const uint32_t src[MultiWordCapacity], int offset, uint32_t q,
                                  const uint32_t* v, int n) {
  assert(offset >= 0 && n >= 0 && offset + n <= MultiWordCapacity);
  if (q == 0) return 0;
  return mwsteps::SubtractMultipleWords(dst + offset, src + offset, q, v, n);
}

}  // namespace tobri
