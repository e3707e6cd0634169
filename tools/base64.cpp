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

Base64Decoded Refuse(Base64Decoded::Status status, size_t position) {
  Base64Decoded out;
  out.status = status;
  out.position = position;
  return out;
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
  out.bytes.reserve(text.size() / 4 * 3);
  uint32_t group = 0;
  size_t in_group = 0;  // characters of the current group seen, padding included
  size_t padding = 0;
  size_t first_pad = 0;
  for (size_t pos = 0; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (IsSkipped(c)) continue;
    if (c == '=') {
      // Padding completes a group of two or three characters, and nothing follows it.
      if (in_group < 2 || padding + in_group >= 4) return Refuse(Base64Decoded::kEarlyPadding, pos);
      if (padding++ == 0) first_pad = pos;
      if (in_group + padding == 4) {
        for (size_t pos2 = pos + 1; pos2 < text.size(); ++pos2)
          if (!IsSkipped(text[pos2]))
            return Refuse(
                text[pos2] == '=' ? Base64Decoded::kEarlyPadding : Base64Decoded::kBadCharacter,
                pos2);
      }
      continue;
    }
    const int sextet = SextetOf(c);
    if (sextet < 0) return Refuse(Base64Decoded::kBadCharacter, pos);
    if (padding > 0) return Refuse(Base64Decoded::kEarlyPadding, first_pad);
    group = group << 6 | static_cast<uint32_t>(sextet);
    if (++in_group == 4) {
      out.bytes.push_back(static_cast<uint8_t>(group >> 16));
      out.bytes.push_back(static_cast<uint8_t>(group >> 8));
      out.bytes.push_back(static_cast<uint8_t>(group));
      group = 0;
      in_group = 0;
    }
  }
  if (in_group == 1) {
    out.status = Base64Decoded::kIncomplete;
    out.leftover = 1;
    out.bytes.clear();
    return out;
  }
  if (in_group >= 2) {
    group <<= 6 * (4 - in_group);
    out.bytes.push_back(static_cast<uint8_t>(group >> 16));
    if (in_group == 3) out.bytes.push_back(static_cast<uint8_t>(group >> 8));
  }
  return out;
}

}  // namespace tobri
