// Comparison of MACs, check values and other secret-derived bytes in time that does not depend
// on where they first differ: the one comparison every verify press uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tobri {

// Whether a and b hold the same bytes; a different length is a difference. Every byte is looked
// at (CRYPTO_memcmp), whatever is found first.
bool ConstantTimeEqual(std::span<const uint8_t> a, std::span<const uint8_t> b);

}  // namespace tobri
