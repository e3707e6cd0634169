/*
 * Computes the EMV CA key checksum, SHA-1 over RID, index, modulus and exponent in that order, and
 * uses it in two ways. FindOdaTestCaKey looks up a built-in test key by RID and index and
 * recomputes that key's checksum against its published one. OdaCaChecksumMismatch compares a
 * caller's key with an expected checksum and gives a one-sentence message when they differ. The
 * spans are hashed exactly as given.
 */
#include "payments/oda_capk.h"

#include <algorithm>

#include "hash/sha1.h"
#include "payments/oda_checks.h"
#include "tools/constant_time.h"
#include "tools/hex.h"

namespace tobri {

std::array<uint8_t, OdaChecksumBytes> OdaCaChecksum(std::span<const uint8_t> rid, uint8_t index,
                                                    std::span<const uint8_t> modulus,
                                                    std::span<const uint8_t> exponent) {
  Sha1Context context;
  Sha1Start(context);
  Sha1Update(context, rid.data(), rid.size());
  Sha1Update(context, &index, 1);
  Sha1Update(context, modulus.data(), modulus.size());
  Sha1Update(context, exponent.data(), exponent.size());
  std::array<uint8_t, OdaChecksumBytes> checksum{};
  Sha1Finish(context, checksum.data());
  return checksum;
}

OdaCaKeyLookup FindOdaTestCaKey(std::span<const uint8_t> rid, uint8_t index) {
  OdaCaKeyLookup lookup;
  for (const OdaTestCaKey& key : OdaTestCaKeys()) {
    // The RID is compared as a whole range, so a RID shorter or longer than five bytes matches no
    // key; the first key that matches is the one returned.
    if (key.index != index || !std::equal(rid.begin(), rid.end(), key.rid.begin(), key.rid.end()))
      continue;
    lookup.key = &key;
    // checksum_ok is set only for a key that was found, so a missing key leaves it false.
    lookup.checksum_ok =
        OdaCaChecksum(key.rid, key.index, key.modulus, key.exponent) == key.checksum;
    break;
  }
  return lookup;
}

std::string OdaCaChecksumMismatch(std::span<const uint8_t> rid, uint8_t index,
                                  std::span<const uint8_t> modulus,
                                  std::span<const uint8_t> exponent,
                                  std::span<const uint8_t> expected, const char* source) {
  const std::array<uint8_t, OdaChecksumBytes> checksum =
      OdaCaChecksum(rid, index, modulus, exponent);
  if (ConstantTimeEqual(checksum, expected)) return "";
  // Both checksums are shown as hex, so the caller can see which one differs.
  return "The CA key's checksum is " + BytesToHex(checksum) + ", not the " + BytesToHex(expected) +
         " " + source + ": the modulus or the exponent is not the published one.";
}

}  // namespace tobri
