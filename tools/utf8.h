// UTF-8 as RFC 3629 defines it: no overlong forms, no surrogates, nothing above U+10FFFF. One
// reader decodes it, a piece at a time, the pieces breaking anywhere (even inside a sequence);
// the whole-text check below is that reader given the text as its one piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tobri {

// What the reader finds at one place in the text.
struct Utf8Step {
  enum Kind : uint8_t {
    kCharacter,    // a well-formed sequence: value is its code point
    kNoCharacter,  // a sequence of the older UTF-8 of RFC 2279 that RFC 3629 no longer allows,
                   // of four bytes at most and in its shortest form: value is a surrogate
                   // (D800..DFFF) or a number above 10FFFF (up to 1FFFFF). Not text, but one unit
    kBadByte,      // a byte that starts neither: value is the byte
  };
  Kind kind;
  uint8_t length;      // the bytes it takes, 1 to 4 (1 for a bad byte)
  uint8_t first_byte;  // of those bytes
  uint32_t value;
  size_t offset;  // of its first byte, counted from the start of the text
};

// The step at the start of bytes[0 .. length), length > 0, with offset 0. False when the bytes
// begin a sequence that more bytes could still finish, unless `at_end` (no more bytes come):
// then such a beginning is a bad first byte.
bool DecodeUtf8Step(const uint8_t* bytes, size_t length, bool at_end, Utf8Step& step);

// Reads a text in pieces and reports every step of it in order, each exactly once, whatever the
// cuts. A sequence that a piece leaves unfinished is kept until the next piece decides it.
class Utf8Reader {
 public:
  // Calls on_step(const Utf8Step&) for each step that bytes[0 .. length) completes.
  template <typename OnStep>
  void Feed(const uint8_t* bytes, size_t length, OnStep&& on_step);
  // The text has ended: the bytes of a kept unfinished sequence are reported as bad bytes.
  template <typename OnStep>
  void Finish(OnStep&& on_step);
  // The bytes kept for the next piece, 0 to 3: the last ones fed.
  size_t kept() const { return kept_; }

 private:
  template <typename OnStep>
  void DecideKept(bool at_end, OnStep& on_step);

  uint8_t kept_bytes_[4] = {};
  size_t kept_ = 0;
  size_t offset_ = 0;  // bytes of the text reported so far
};

inline constexpr size_t kValidUtf8 = static_cast<size_t>(-1);

// The offset of the first byte that does not start or continue a valid sequence, or kValidUtf8.
size_t FindInvalidUtf8(const uint8_t* bytes, size_t length);

template <typename OnStep>
void Utf8Reader::Feed(const uint8_t* bytes, size_t length, OnStep&& on_step) {
  size_t at = 0;
  // Kept bytes take the piece's bytes one at a time until they are decided. A bad first byte
  // leaves the bytes after it kept, to be read again as the start of a sequence.
  while (kept_ > 0 && at < length) {
    kept_bytes_[kept_++] = bytes[at++];
    DecideKept(false, on_step);
  }
  while (at < length) {
    Utf8Step step;
    if (bytes[at] < 0x80) {  // ASCII, most of most texts
      step = {Utf8Step::kCharacter, 1, bytes[at], bytes[at], 0};
    } else if (!DecodeUtf8Step(bytes + at, length - at, false, step)) {
      std::memcpy(kept_bytes_, bytes + at, length - at);
      kept_ = length - at;
      return;
    }
    step.offset = offset_;
    offset_ += step.length;
    at += step.length;
    on_step(step);
  }
}

template <typename OnStep>
void Utf8Reader::Finish(OnStep&& on_step) {
  DecideKept(true, on_step);
}

template <typename OnStep>
void Utf8Reader::DecideKept(bool at_end, OnStep& on_step) {
  Utf8Step step;
  while (kept_ > 0 && DecodeUtf8Step(kept_bytes_, kept_, at_end, step)) {
    step.offset = offset_;
    offset_ += step.length;
    kept_ -= step.length;
    std::memmove(kept_bytes_, kept_bytes_ + step.length, kept_);
    on_step(step);
  }
}

}  // namespace tobri
