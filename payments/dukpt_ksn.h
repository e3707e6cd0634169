// Key serial numbers of DUKPT, split into their parts and checked as a device uses them.
// TDES (ANSI X9.24-1:2009), 10 bytes: key set ID (40 bits) || TRSM ID (19 bits) || transaction
// counter (21 bits); the split of the first 59 bits is the usual one, the standard leaves it to
// the issuer. AES (ANSI X9.24-3:2017), 12 bytes: initial key ID (BDK ID 4 bytes || derivation ID
// 4 bytes) || transaction counter (32 bits).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "payments/dukpt_check.h"

namespace tobri {

inline constexpr size_t DukptTdesKsnBytes = 10;
inline constexpr int DukptTdesCounterBits = 21;
inline constexpr uint32_t DukptTdesCounterMask = (uint32_t{1} << DukptTdesCounterBits) - 1;
// A device skips every counter with more bits set, so no key is ever more than this many
// one-way steps from the initial key.
inline constexpr int DukptTdesMaxCounterBitsSet = 10;

inline constexpr size_t DukptAesKsnBytes = 12;
inline constexpr size_t DukptAesInitialKeyIdBytes = 8;
inline constexpr int DukptAesMaxCounterBitsSet = 16;
// Every bit set: the counter no transaction uses, whose key gives the update key (the key
// encryption key that protects a new initial key sent to the device).
inline constexpr uint32_t DukptAesUpdateKeyCounter = 0xFFFFFFFF;

struct DukptTdesKsnParts {
  uint64_t key_set_id = 0;  // 40 bits
  uint32_t trsm_id = 0;     // 19 bits
  uint32_t counter = 0;     // 21 bits
};

struct DukptAesKsnParts {
  uint8_t initial_key_id[DukptAesInitialKeyIdBytes] = {};
  uint32_t bdk_id = 0;
  uint32_t derivation_id = 0;
  uint32_t counter = 0;
};

// A KSN read once: the scheme its length picks, its bytes, its parts and its counter.
struct DukptKsn {
  DukptScheme scheme = DukptScheme::kAny;  // kAny: not read
  uint8_t bytes[DukptAesKsnBytes] = {};
  size_t length = 0;
  uint32_t counter = 0;
  DukptTdesKsnParts tdes;  // TDES: key set ID, TRSM ID
  DukptAesKsnParts aes;    // AES: initial key ID, BDK ID, derivation ID

  std::span<const uint8_t> span() const { return {bytes, length}; }
  // An AES KSN of counter DukptAesUpdateKeyCounter: the update key's, no transaction's.
  bool HasUpdateKeyCounter() const {
    return scheme == DukptScheme::kAes && counter == DukptAesUpdateKeyCounter;
  }
};

// The KSN of 10 bytes (TDES) or 12 bytes (AES), of any counter; any other length is refused with
// DukptScheme::kAny, ksn untouched.
DukptCheck ReadDukptKsn(std::span<const uint8_t> bytes, DukptKsn& ksn);

// The parts of a KSN of any counter; refuses only a KSN of the wrong length (parts untouched).
DukptCheck SplitDukptTdesKsn(const uint8_t* ksn, size_t ksn_bytes, DukptTdesKsnParts& parts);
DukptCheck SplitDukptAesKsn(const uint8_t* ksn, size_t ksn_bytes, DukptAesKsnParts& parts);

// Whether a device would use this KSN: the right length, a counter that is not zero and has at
// most DukptTdesMaxCounterBitsSet (DukptAesMaxCounterBitsSet) bits set.
DukptCheck CheckDukptTdesKsn(const uint8_t* ksn, size_t ksn_bytes);
DukptCheck CheckDukptAesKsn(const uint8_t* ksn, size_t ksn_bytes);

// The scheme picked by the KSN's length (10 bytes TDES, 12 AES), then that scheme's check; any
// other length is refused with DukptScheme::kAny.
DukptCheck CheckDukptKsn(const uint8_t* ksn, size_t ksn_bytes);
DukptCheck CheckDukptKsn(const DukptKsn& ksn);

}  // namespace tobri
