// The TLV fuzzer's case: the bytes themselves, decoded as BER-TLV. Checks: a refusal names an
// offset within the data and a message and leaves no objects; an accepted tree points only into
// the data, with each object's tag at its offset, its value at its value offset and as long as its
// length, nested no deeper than TlvMaxDepth; encoding the tree gives the data back byte for byte;
// rendering it finishes. Empty when all rules held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tobri::fuzz {

std::string CheckTlvInput(const uint8_t* data, size_t size);

}  // namespace tobri::fuzz
