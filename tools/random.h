// The one source of random bytes: the system's cryptographic generator through libcrypto.
#pragma once

#include <cstdint>
#include <span>

namespace tobri {

// Fills `bytes` from RAND_bytes; false when the generator could not (the bytes are then zeros).
[[nodiscard]] bool FillRandom(std::span<uint8_t> bytes);

}  // namespace tobri
