// A message padded as each padding of the Modes page defines it, written out from the
// definitions and not from the engine, for the page tests to compare with.
#pragma once

#include <string>

#include "tests/support/hex.h"

namespace tobri::testing {

// `padding` is the page's item: "none", "PKCS#7", "zeros" or "ISO 7816-4".
inline Bytes PadByHand(const std::string& padding, Bytes data, size_t block) {
  if (padding == "PKCS#7") {
    const size_t n = block - data.size() % block;
    data.insert(data.end(), n, static_cast<uint8_t>(n));
  } else if (padding == "ISO 7816-4") {
    data.push_back(0x80);
    while (data.size() % block != 0) data.push_back(0);
  } else if (padding == "zeros") {
    if (data.empty()) data.resize(block);  // empty data is one block of zeros
    while (data.size() % block != 0) data.push_back(0);
  }
  return data;
}

}  // namespace tobri::testing
