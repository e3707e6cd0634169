// Hex text to and from bytes, for the tests: the program's own codec (tools/hex.h), strict.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/hex.h"

namespace tobri::testing {

using Bytes = std::vector<uint8_t>;

// Hex as the fields take it (blanks and other separators skipped). A stray character or an odd
// number of digits throws std::invalid_argument: a vector typed wrong must not quietly lose its
// last digit.
Bytes HexToBytes(const std::string& hex);

// Upper-case digits, two a byte, no blanks; a braced list of bytes is taken too.
using tobri::BytesToHex;
inline std::string BytesToHex(const Bytes& bytes) {
  return tobri::BytesToHex(std::span<const uint8_t>(bytes));
}

}  // namespace tobri::testing
