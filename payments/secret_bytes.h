// Handling of secret bytes shared by the payment engines: overwriting them when done, and
// comparing MACs in time that does not depend on where they first differ.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tobri {

// Overwrites count bytes at data with zeros through a volatile pointer, which the compiler may
// not drop as a dead store.
inline void WipeBytes(void* data, size_t count) {
  volatile uint8_t* bytes = static_cast<volatile uint8_t*>(data);
  for (size_t i = 0; i < count; ++i) bytes[i] = 0;
}

// Whether a[0 .. count) equals b[0 .. count), looking at every byte whatever it finds.
inline bool ConstantTimeEqual(const uint8_t* a, const uint8_t* b, size_t count) {
  uint8_t difference = 0;
  for (size_t i = 0; i < count; ++i) difference = static_cast<uint8_t>(difference | (a[i] ^ b[i]));
  return difference == 0;
}

}  // namespace tobri
