// Derived Unique Key Per Transaction with AES, ANSI X9.24-3:2017: the initial key from the BDK and
// the initial key ID, the transaction key of the KSN's 32-bit counter (one derivation per counter
// bit set, from the top), the working keys of every key usage and key type, the update key, and
// the data and MAC operations a host performs with them. Every derivation is AES-ECB under the
// key above it over a 16-byte derivation data block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ciphers/cipher_direction.h"
#include "payments/dukpt_check.h"
#include "payments/dukpt_ksn.h"

namespace tobri {

inline constexpr size_t DukptAesMaxKeyBytes = 32;
inline constexpr size_t DukptAesDataBlockBytes = 16;

// Key usage indicators of the derivation data, as the standard numbers them.
enum class DukptAesKeyUsage : uint16_t {
  kKeyEncryptionKey = 0x0002,
  kPinEncryption = 0x1000,
  kMacGeneration = 0x2000,
  kMacVerification = 0x2001,
  kMacBothWays = 0x2002,
  kDataEncryption = 0x3000,
  kDataDecryption = 0x3001,
  kDataBothWays = 0x3002,
};

// Key types (algorithm indicators 0 to 4 of the derivation data), weakest first.
enum class DukptAesKeyType { kTdes2, kTdes3, kAes128, kAes192, kAes256 };

// 16, 24, 16, 24, 32.
size_t DukptAesKeyBytes(DukptAesKeyType type);

// Whether a working key of `type` may come from a BDK (initial key) of bdk_bytes: an AES key no
// longer than the BDK, or either TDES key.
bool DukptAesAllowsKeyType(size_t bdk_bytes, DukptAesKeyType type);

// The initial key (as long as the BDK: 16, 24 or 32 bytes) for the initial key ID in the KSN's
// first 8 bytes; the counter is not read.
DukptCheck DukptAesInitialKey(const uint8_t* bdk, size_t bdk_bytes, const uint8_t* ksn,
                              size_t ksn_bytes, uint8_t* initial_key);

// The transaction key (as long as the initial key) of the KSN's counter. Refuses a KSN no device
// uses (CheckDukptAesKsn); key untouched then.
DukptCheck DukptAesTransactionKey(const uint8_t* initial_key, size_t initial_key_bytes,
                                  const uint8_t* ksn, size_t ksn_bytes, uint8_t* key);

// The working key of `usage` and `type` (DukptAesKeyBytes(type) bytes) from the transaction key
// of the KSN; refuses a type stronger than the transaction key, and a KSN no device uses. A
// transaction key of a length AES does not take is reported as kInitialKeyLength: the two are
// always as long as each other.
DukptCheck DukptAesWorkingKey(const uint8_t* transaction_key, size_t transaction_key_bytes,
                              const uint8_t* ksn, size_t ksn_bytes, DukptAesKeyUsage usage,
                              DukptAesKeyType type, uint8_t* key);

// The key that protects a new initial key sent to the device: the key encryption key of `type`
// derived from the transaction key of counter FFFFFFFF (every bit set, a counter no transaction
// uses) under the initial key ID's derivation ID.
DukptCheck DukptAesUpdateKey(const uint8_t* initial_key, size_t initial_key_bytes,
                             const uint8_t initial_key_id[DukptAesInitialKeyIdBytes],
                             DukptAesKeyType type, uint8_t* key);

// The chain of keys of one KSN, as a host derives and shows it; each array holds its *_bytes.
struct DukptAesKeys {
  uint8_t initial_key[DukptAesMaxKeyBytes];
  uint8_t transaction_key[DukptAesMaxKeyBytes];
  uint8_t working_key[DukptAesMaxKeyBytes];
  size_t initial_key_bytes;  // also the transaction key's
  size_t working_key_bytes;
};

// From the BDK, or from the initial key a device was loaded with; keys untouched on a refusal.
// A KSN whose counter is DukptAesUpdateKeyCounter is taken with the key encryption key usage
// alone: the transaction key is then the one of that counter and the working key the update key
// (as DukptAesUpdateKey gives it); with any other usage it is refused as a counter no device uses.
DukptCheck DukptAesDeriveKeys(const uint8_t* bdk, size_t bdk_bytes, const uint8_t* ksn,
                              size_t ksn_bytes, DukptAesKeyUsage usage, DukptAesKeyType type,
                              DukptAesKeys& keys);
DukptCheck DukptAesDeriveKeysFromInitialKey(const uint8_t* initial_key, size_t initial_key_bytes,
                                            const uint8_t* ksn, size_t ksn_bytes,
                                            DukptAesKeyUsage usage, DukptAesKeyType type,
                                            DukptAesKeys& keys);

// CBC in place under a data working key of `type`: AES for the AES types (16-byte blocks and IV),
// TDES for the TDES types (8-byte blocks and IV). The data must be a whole, non-zero number of
// blocks: the caller pads it. data untouched on a refusal.
DukptCheck DukptAesCryptData(DukptAesKeyType type, const uint8_t* data_key,
                             CipherDirection direction, const uint8_t* iv, size_t iv_bytes,
                             uint8_t* data, size_t length);

// CMAC (NIST SP 800-38B) under a MAC working key of `type`, one whole block (16 bytes for AES, 8
// for TDES) written to mac; returns its length. data may be null when length is 0.
size_t DukptAesMac(DukptAesKeyType type, const uint8_t* mac_key, const uint8_t* data, size_t length,
                   uint8_t* mac);

}  // namespace tobri
