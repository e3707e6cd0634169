#include "tests/support/hex.h"

#include <stdexcept>

namespace tobri::testing {

Bytes HexToBytes(const std::string& hex) {
  Bytes bytes;
  if (!tobri::HexToBytes(hex, bytes))
    throw std::invalid_argument("not hex, or an odd number of digits: " + hex);
  return bytes;
}

}  // namespace tobri::testing
