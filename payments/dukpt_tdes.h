// Derived Unique Key Per Transaction with TDES keys, ANSI X9.24-1:2009: the initial key (IPEK)
// from the base derivation key and the KSN, the transaction key of the KSN's counter by the
// non-reversible key generation process, the working keys as variants of it, and the PIN, data
// and MAC operations a host performs with them. Every key is two-key TDES, 16 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ciphers/cipher_direction.h"
#include "payments/dukpt_check.h"
#include "payments/dukpt_ksn.h"

namespace tobri {

inline constexpr size_t DukptTdesKeyBytes = 16;
inline constexpr size_t DukptTdesPinBlockBytes = 8;
inline constexpr size_t DukptTdesIvBytes = 8;
inline constexpr size_t DukptTdesMacBytes = 4;

// The working keys, one per variant mask; the two data keys also take the one-way step.
enum class DukptTdesKeyUse { kPin, kMacRequest, kMacResponse, kDataRequest, kDataResponse };

// IPEK: left half TDES(BDK, KSN8), right half TDES(BDK xor C0C0C0C000000000C0C0C0C000000000,
// KSN8), KSN8 the leftmost 8 KSN bytes with the counter cleared. Any counter is taken here.
DukptCheck DukptTdesInitialKey(const uint8_t* bdk, size_t bdk_bytes, const uint8_t* ksn,
                               size_t ksn_bytes, uint8_t initial_key[DukptTdesKeyBytes]);

// The key of the KSN's transaction: one non-reversible step per counter bit set, from the top.
// Refuses a KSN no device uses (CheckDukptTdesKsn); key untouched then.
DukptCheck DukptTdesTransactionKey(const uint8_t* initial_key, size_t initial_key_bytes,
                                   const uint8_t* ksn, size_t ksn_bytes,
                                   uint8_t key[DukptTdesKeyBytes]);

// The transaction key xor the variant of `use`; for the data keys, each half of that variant key
// is then encrypted under the whole of it (two-key TDES).
void DukptTdesWorkingKey(const uint8_t transaction_key[DukptTdesKeyBytes], DukptTdesKeyUse use,
                         uint8_t key[DukptTdesKeyBytes]);

// The whole chain of keys of one KSN, as a host derives and shows it.
struct DukptTdesKeys {
  uint8_t initial_key[DukptTdesKeyBytes];
  uint8_t transaction_key[DukptTdesKeyBytes];
  uint8_t pin[DukptTdesKeyBytes];
  uint8_t mac_request[DukptTdesKeyBytes];
  uint8_t mac_response[DukptTdesKeyBytes];
  uint8_t data_request[DukptTdesKeyBytes];
  uint8_t data_response[DukptTdesKeyBytes];
};

// From the BDK, or from the initial key a device was loaded with; keys untouched on a refusal.
DukptCheck DukptTdesDeriveKeys(const uint8_t* bdk, size_t bdk_bytes, const uint8_t* ksn,
                               size_t ksn_bytes, DukptTdesKeys& keys);
DukptCheck DukptTdesDeriveKeysFromInitialKey(const uint8_t* initial_key, size_t initial_key_bytes,
                                             const uint8_t* ksn, size_t ksn_bytes,
                                             DukptTdesKeys& keys);

// A PIN block (8 bytes) encrypted (kEncrypt) or decrypted (kDecrypt), TDES ECB under the PIN
// key, into out.
DukptCheck DukptTdesCryptPinBlock(const uint8_t pin_key[DukptTdesKeyBytes],
                                  CipherDirection direction, const uint8_t* pin_block,
                                  size_t pin_block_bytes, uint8_t out[DukptTdesPinBlockBytes]);

// TDES CBC in place under a data key; iv is 8 bytes (a zero IV is the usual choice). The data
// must be a whole, non-zero number of 8-byte blocks: the caller pads it (X9.24-1's example pads
// with zeros). data untouched on a refusal.
DukptCheck DukptTdesCryptData(const uint8_t data_key[DukptTdesKeyBytes], CipherDirection direction,
                              const uint8_t* iv, size_t iv_bytes, uint8_t* data, size_t length);

// ANSI X9.19 MAC (ISO/IEC 9797-1 MAC algorithm 3, padding method 1) under a MAC key, its
// leftmost 4 bytes. data may be null when length is 0.
void DukptTdesMac(const uint8_t mac_key[DukptTdesKeyBytes], const uint8_t* data, size_t length,
                  uint8_t mac[DukptTdesMacBytes]);

}  // namespace tobri
