// DUKPT key serial numbers: their parts and the counters a device uses.
#include "payments/dukpt_ksn.h"

#include <algorithm>
#include <bit>

#include "ciphers/bytes.h"

namespace tobri {
namespace {

// limit defaults to 0 for faults that carry only a given value.
DukptCheck Refuse(DukptFault fault, DukptScheme scheme, size_t given, size_t limit = 0) {
  return {fault, scheme, given, limit};
}

// A device moves on to the next counter with few enough bits set, so a counter of zero or with
// more bits set than the scheme allows never leaves a device.
DukptCheck CheckCounter(uint32_t counter, int max_bits_set, DukptScheme scheme) {
  // Zero passes any bit limit, so it needs its own test.
  if (counter == 0) return Refuse(DukptFault::kCounterZero, scheme, 0);
  const int bits_set = std::popcount(counter);
  // Under TDES's limit of 10, counter 0x3FF (10 bits) passes and 0x7FF (11 bits) is refused with
  // given 11, limit 10.
  if (bits_set > max_bits_set) {
    return Refuse(DukptFault::kTooManyCounterBits, scheme, static_cast<size_t>(bits_set),
                  static_cast<size_t>(max_bits_set));
  }
  return {};
}

}  // namespace

DukptCheck SplitDukptTdesKsn(const uint8_t* ksn, size_t ksn_bytes, DukptTdesKsnParts& parts) {
  if (ksn_bytes != DukptTdesKsnBytes) {
    return Refuse(DukptFault::kKsnLength, DukptScheme::kTdes, ksn_bytes);
  }
  // Bytes 5 to 9 hold the last 19 + 21 bits: TRSM ID, then counter.
  const uint64_t low40 = uint64_t{ksn[5]} << 32 | LoadBigEndian32(ksn + 6);
  parts.key_set_id = uint64_t{ksn[0]} << 32 | LoadBigEndian32(ksn + 1);
  parts.trsm_id = static_cast<uint32_t>(low40 >> DukptTdesCounterBits);
  parts.counter = static_cast<uint32_t>(low40) & DukptTdesCounterMask;
  return {};
}

DukptCheck SplitDukptAesKsn(const uint8_t* ksn, size_t ksn_bytes, DukptAesKsnParts& parts) {
  if (ksn_bytes != DukptAesKsnBytes) {
    return Refuse(DukptFault::kKsnLength, DukptScheme::kAes, ksn_bytes);
  }
  // The same 8 bytes are kept whole and also read below as two big-endian words.
  for (size_t i = 0; i < DukptAesInitialKeyIdBytes; ++i) parts.initial_key_id[i] = ksn[i];
  parts.bdk_id = LoadBigEndian32(ksn);
  parts.derivation_id = LoadBigEndian32(ksn + 4);
  parts.counter = LoadBigEndian32(ksn + 8);
  DukptCheck ok;
  ok.scheme = DukptScheme::kAes;
  return ok;
}

DukptCheck CheckDukptTdesKsn(const uint8_t* ksn, size_t ksn_bytes) {
  DukptTdesKsnParts parts;
  const DukptCheck split = SplitDukptTdesKsn(ksn, ksn_bytes, parts);
  if (!split.ok()) return split;
  return CheckCounter(parts.counter, DukptTdesMaxCounterBitsSet, DukptScheme::kTdes);
}

DukptCheck CheckDukptAesKsn(const uint8_t* ksn, size_t ksn_bytes) {
  DukptAesKsnParts parts;
  const DukptCheck split = SplitDukptAesKsn(ksn, ksn_bytes, parts);
  if (!split.ok()) return split;
  DukptCheck check = CheckCounter(parts.counter, DukptAesMaxCounterBitsSet, DukptScheme::kAes);
  // CheckCounter's success carries the default kTdes, so the scheme is set on every result.
  check.scheme = DukptScheme::kAes;
  return check;
}

DukptCheck ReadDukptKsn(std::span<const uint8_t> bytes, DukptKsn& ksn) {
  DukptKsn read;
  // Splitting refuses only a wrong length, so the length alone picks the scheme; the counter is
  // not checked here.
  if (SplitDukptTdesKsn(bytes.data(), bytes.size(), read.tdes).ok()) {
    read.scheme = DukptScheme::kTdes;
    read.counter = read.tdes.counter;
  } else if (SplitDukptAesKsn(bytes.data(), bytes.size(), read.aes).ok()) {
    read.scheme = DukptScheme::kAes;
    read.counter = read.aes.counter;
  } else {
    return Refuse(DukptFault::kKsnLength, DukptScheme::kAny, bytes.size());
  }
  // Fits: the length is 10 or 12, and bytes holds 12.
  std::copy(bytes.begin(), bytes.end(), read.bytes);
  read.length = bytes.size();
  // ksn is written only here, whole, so it stays untouched on any refusal.
  ksn = read;
  return {};
}

DukptCheck CheckDukptKsn(const DukptKsn& ksn) {
  // Dispatches on the stored length; an unread DukptKsn has length 0 and is refused with kAny,
  // given 0.
  return CheckDukptKsn(ksn.bytes, ksn.length);
}

DukptCheck CheckDukptKsn(const uint8_t* ksn, size_t ksn_bytes) {
  if (ksn_bytes == DukptTdesKsnBytes) return CheckDukptTdesKsn(ksn, ksn_bytes);
  if (ksn_bytes == DukptAesKsnBytes) return CheckDukptAesKsn(ksn, ksn_bytes);
  return Refuse(DukptFault::kKsnLength, DukptScheme::kAny, ksn_bytes);
}

}  // namespace tobri
