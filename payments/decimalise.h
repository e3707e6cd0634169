// The decimalisation of the Visa PVV and CVV methods: the hex digits of an enciphered block read
// left to right, first keeping only the digits 0 to 9; when fewer than needed are found, a second
// pass takes the digits A to F, each less 10, again left to right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tobri {

// The first count digits so chosen from block (count at most twice its length).
std::string DecimaliseDigitsFirst(std::span<const uint8_t> block, size_t count);

}  // namespace tobri
