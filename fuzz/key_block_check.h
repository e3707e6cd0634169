// The key block engine on arbitrary bytes. The first byte picks one of two cases:
//   even: a KBPK (16, 24, 32 bytes or a length of the input's choosing) and a block text, the
//         rest of the input, unwrapped. A refusal yields no key and no header; a block that
//         unwraps does so with any one character changed no more.
//   odd:  a version, key, KBPK, padding bytes and the header after the version and length
//         digits; if the engine wraps the key, the block unwraps to it, and the block with one
//         character changed (position and character from the input) is refused.
// The block text lies in a buffer of exactly its length, so that a read past it is caught by
// AddressSanitizer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tobri::fuzz {

// Empty when every rule held; otherwise the rule and the block.
std::string CheckKeyBlockInput(const uint8_t* data, size_t size);

}  // namespace tobri::fuzz
