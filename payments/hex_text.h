// Bytes as upper-case hex text, two digits a byte, for the lines the payment engines write.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tobri {

std::string UpperHex(std::span<const uint8_t> bytes);

}  // namespace tobri
