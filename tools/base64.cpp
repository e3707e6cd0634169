// Base64, RFC 4648 section 4: every 3 bytes become 4 characters of 6 bits each.
#include "tools/base64.h"

namespace tobri {

namespace {

constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "abcdefghijklmnopqrstuvwxyz"
    "0123456789+/";

// The 6-bit value of each character; 64 marks a character outside the alphabet. Built from the
// alphabet once, so that decoding costs one lookup a character.
struct SextetTable {
  uint8_t value[256];
  constexpr SextetTable() : value() {
    for (uint8_t& v : value) v = 64;
    for (int i = 0; i < 64; ++i)
      value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<uint8_t>(i);
  }
};
constexpr SextetTable kSextets;

int SextetOf(char c) {
  const uint8_t value = kSextets.value[static_cast<unsigned char>(c)];
  return value == 64 ? -1 : value;
}

bool IsSkipped(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string EncodeBase64(const uint8_t* bytes, size_t length) {
  std::string text;
  text.reserve((length + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    const uint32_t group = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) text += kAlphabet[(group >> shift) & 63];
  }
  if (const size_t rest = length - i; rest > 0) {
    const uint32_t group = uint32_t{bytes[i]} << 16 | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

Base64Decoded DecodeBase64(std::string_view text) {
  Base64Decoded out;
  out.bytes.reserve(text.size() / 4 * 3 + 3);
  Base64Decoder decoder;
  out.status = decoder.Feed(text, out.bytes);
  if (out.status == Base64Decoded::kOk) out.status = decoder.Finish(out.bytes);
  if (out.status == Base64Decoded::kIncomplete) out.leftover = 1;
  if (out.status != Base64Decoded::kOk) out.bytes.clear();
  out.position = decoder.position();
  return out;
}

Base64Decoded::Status Base64Decoder::Refuse(Base64Decoded::Status status, size_t position) {
  status_ = status;
  position_ = position;
  return status;
}

Base64Decoded::Status Base64Decoder::Feed(std::string_view piece, std::vector<uint8_t>& out) {
  if (status_ != Base64Decoded::kOk) return status_;
  const size_t start = out.size();
  out.resize(start + piece.size() / 4 * 3 + 3);
  uint8_t* write = out.data() + start;
  const size_t offset = offset_;
  offset_ += piece.size();
  for (size_t pos = 0; pos < piece.size(); ++pos) {
    // Most of a long text is whole groups of four alphabet characters: one test for all four.
    while (in_group_ == 0 && padding_ == 0 && pos + 4 <= piece.size()) {
      const uint32_t a = kSextets.value[static_cast<unsigned char>(piece[pos])];
      const uint32_t b = kSextets.value[static_cast<unsigned char>(piece[pos + 1])];
      const uint32_t c = kSextets.value[static_cast<unsigned char>(piece[pos + 2])];
      const uint32_t d = kSextets.value[static_cast<unsigned char>(piece[pos + 3])];
      if ((a | b | c | d) >= 64) break;
      const uint32_t group = a << 18 | b << 12 | c << 6 | d;
      *write++ = static_cast<uint8_t>(group >> 16);
      *write++ = static_cast<uint8_t>(group >> 8);
      *write++ = static_cast<uint8_t>(group);
      pos += 4;
    }
    if (pos == piece.size()) break;
    const char c = piece[pos];
    if (IsSkipped(c)) continue;
    if (closed_) {
      Refuse(c == '=' ? Base64Decoded::kEarlyPadding : Base64Decoded::kBadCharacter, offset + pos);
      break;
    }
    if (c == '=') {
      // Padding completes a group of two or three characters, and nothing follows it.
      if (in_group_ < 2) {
        Refuse(Base64Decoded::kEarlyPadding, offset + pos);
        break;
      }
      if (padding_++ == 0) first_pad_ = offset + pos;
      closed_ = in_group_ + padding_ == 4;
      continue;
    }
    const int sextet = SextetOf(c);
    if (sextet < 0 || padding_ > 0) {
      Refuse(sextet < 0 ? Base64Decoded::kBadCharacter : Base64Decoded::kEarlyPadding,
             sextet < 0 ? offset + pos : first_pad_);
      break;
    }
    group_ = group_ << 6 | static_cast<uint32_t>(sextet);
    if (++in_group_ == 4) {
      *write++ = static_cast<uint8_t>(group_ >> 16);
      *write++ = static_cast<uint8_t>(group_ >> 8);
      *write++ = static_cast<uint8_t>(group_);
      group_ = 0;
      in_group_ = 0;
    }
  }
  out.resize(static_cast<size_t>(write - out.data()));
  return status_;
}

Base64Decoded::Status Base64Decoder::Finish(std::vector<uint8_t>& out) {
  if (status_ != Base64Decoded::kOk) return status_;
  if (in_group_ == 1) return Refuse(Base64Decoded::kIncomplete, offset_);
  if (in_group_ >= 2) {
    const uint32_t group = group_ << 6 * (4 - in_group_);
    out.push_back(static_cast<uint8_t>(group >> 16));
    if (in_group_ == 3) out.push_back(static_cast<uint8_t>(group >> 8));
  }
  in_group_ = 0;
  return status_;
}

}  // namespace tobri
