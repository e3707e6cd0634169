// The payment schemes' published test CA public keys (never live ones), as data, and the CA key
// checksum of EMV Book 2 section 11.2: SHA-1(RID || index || modulus || exponent). A built-in key
// is checked against its published checksum every time it is looked up.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace tobri {

inline constexpr size_t OdaRidBytes = 5;
inline constexpr size_t OdaChecksumBytes = 20;

struct OdaTestCaKey {
  const char* scheme;  // "Visa", "Mastercard", "American Express"
  std::array<uint8_t, OdaRidBytes> rid;
  uint8_t index;
  std::span<const uint8_t> modulus;
  std::span<const uint8_t> exponent;
  std::array<uint8_t, OdaChecksumBytes> checksum;  // as published
};

// Every built-in key, by scheme, then index.
std::span<const OdaTestCaKey> OdaTestCaKeys();

std::array<uint8_t, OdaChecksumBytes> OdaCaChecksum(std::span<const uint8_t> rid, uint8_t index,
                                                    std::span<const uint8_t> modulus,
                                                    std::span<const uint8_t> exponent);

struct OdaCaKeyLookup {
  const OdaTestCaKey* key = nullptr;  // null when no built-in key has that RID and index
  bool checksum_ok = false;           // the key's bytes give its published checksum
};

OdaCaKeyLookup FindOdaTestCaKey(std::span<const uint8_t> rid, uint8_t index);

// Empty when the checksum of (rid, index, modulus, exponent) is `expected`, otherwise one
// sentence: "The CA key's checksum is …, not the … typed: the modulus or the exponent is not the
// published one." `source` is what the expected one is ("typed", "published").
std::string OdaCaChecksumMismatch(std::span<const uint8_t> rid, uint8_t index,
                                  std::span<const uint8_t> modulus,
                                  std::span<const uint8_t> exponent,
                                  std::span<const uint8_t> expected, const char* source);

}  // namespace tobri
