// UTF-8 as RFC 3629 defines it: no overlong forms, no surrogates, nothing above U+10FFFF.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tobri {

inline constexpr size_t kValidUtf8 = static_cast<size_t>(-1);

// The offset of the first byte that does not start or continue a valid sequence, or kValidUtf8.
size_t FindInvalidUtf8(const uint8_t* bytes, size_t length);

// The length of bytes[0 .. length) without a last sequence that more bytes could still finish:
// how far a text read in pieces can be checked before the next piece comes.
size_t FinishedUtf8Length(const uint8_t* bytes, size_t length);

}  // namespace tobri
