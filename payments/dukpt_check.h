// The refusals of the DUKPT engines (ANSI X9.24-1:2009 for TDES, ANSI X9.24-3:2017 for AES): what
// was wrong, as data a page can act on, and the same in plain English (what was expected, what
// was given).
#pragma once

#include <cstddef>
#include <string>

namespace tobri {

enum class DukptScheme {
  kTdes,  // ANSI X9.24-1:2009, 10-byte KSN, 21-bit counter
  kAes,   // ANSI X9.24-3:2017, 12-byte KSN, 32-bit counter
  kAny,   // a KSN whose length picks the scheme
};

enum class DukptFault {
  kNone,
  kBdkLength,           // given: the BDK's length in bytes
  kInitialKeyLength,    // given: the initial key's length in bytes
  kKsnLength,           // given: the KSN's length in bytes
  kCounterZero,         // no device ever uses counter 0
  kTooManyCounterBits,  // given: the bits set in the counter, limit: the most a device uses
  kKeyTypeTooStrong,    // given: the AES working key's length, limit: the BDK's length, in bytes
  kPinBlockLength,      // given: the PIN block's length in bytes, limit: the one it must have
  kDataLength,  // given: the data's length in bytes, limit: the block it must be a multiple of
  kIvLength,    // given: the IV's length in bytes, limit: the one it must have
};

struct DukptCheck {
  DukptFault fault = DukptFault::kNone;
  DukptScheme scheme = DukptScheme::kTdes;
  size_t given = 0;
  size_t limit = 0;

  bool ok() const { return fault == DukptFault::kNone; }
};

// One or two sentences: what was given and what the scheme takes; empty for kNone.
std::string DescribeDukptCheck(const DukptCheck& check);

}  // namespace tobri
