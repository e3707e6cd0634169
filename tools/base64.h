// Base64 (RFC 4648, section 4): the standard alphabet with = padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tobri {

std::string EncodeBase64(const uint8_t* bytes, size_t length);

struct Base64Decoded {
  enum Status {
    kOk,
    kBadCharacter,  // `position` (0-based, in the text) holds a character outside the alphabet
    kEarlyPadding,  // `position` holds an = with more characters after it
    kIncomplete,    // the characters do not make whole groups of four (`leftover` of them)
  };
  Status status = kOk;
  size_t position = 0;
  size_t leftover = 0;
  std::vector<uint8_t> bytes;
};

// Blanks, tabs and line breaks are skipped, as RFC 2045 mail wraps Base64 in lines. The padding
// may be left off; then the last group holds 2 or 3 characters.
Base64Decoded DecodeBase64(std::string_view text);

// The same decoding of a text that comes in pieces (a file read a buffer at a time): the pieces
// may break anywhere, even inside a group, and give the bytes and the refusal of the whole text.
class Base64Decoder {
 public:
  // Appends the bytes of the groups the piece completes to out, and stops at the first fault;
  // once refused, the text stays refused.
  Base64Decoded::Status Feed(std::string_view piece, std::vector<uint8_t>& out);
  // Appends the bytes of an unfinished last group.
  Base64Decoded::Status Finish(std::vector<uint8_t>& out);
  // The fault's offset in the whole text (for kBadCharacter and kEarlyPadding).
  size_t position() const { return position_; }

 private:
  Base64Decoded::Status Refuse(Base64Decoded::Status status, size_t position);

  size_t offset_ = 0;  // characters of the text before the current piece
  uint32_t group_ = 0;
  size_t in_group_ = 0;  // characters of the current group seen, padding not included
  size_t padding_ = 0;
  size_t first_pad_ = 0;
  bool closed_ = false;  // padding completed the last group: only blanks may follow
  Base64Decoded::Status status_ = Base64Decoded::kOk;
  size_t position_ = 0;
};

}  // namespace tobri
