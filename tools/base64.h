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

}  // namespace tobri
