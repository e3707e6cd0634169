// ANSI X9.24-3:2017 DUKPT, the host's side: derivation data blocks, the derivation under AES-ECB,
// the initial key, the intermediate derivation keys walked over the counter's bits, the working
// and update keys, then data and MAC operations under the working keys.
#include "payments/dukpt_aes.h"

#include <algorithm>

#include "ciphers/aes.h"
#include "ciphers/block_cipher.h"
#include "ciphers/bytes.h"
#include "ciphers/mac.h"
#include "ciphers/modes.h"
#include "tools/constant_time.h"
#include "tools/secret_bytes.h"

namespace tobri {
namespace {

// Derivation data, 16 bytes: version 01, key block counter, key usage (2 bytes), algorithm
// (2 bytes), length of the derived key in bits (2 bytes), then either the initial key ID
// (initial key) or the derivation ID and the counter (every other key).
constexpr uint8_t DerivationDataVersion = 0x01;
constexpr uint16_t InitialKeyUsage = 0x8001;
constexpr uint16_t DerivationKeyUsage = 0x8000;
constexpr size_t DerivationDataBytes = 16;

// clang-format off
// Per key type, weakest first: algorithm indicator, length in bits, security strength in bits.
struct KeyTypeRow {
  uint16_t algorithm;
  uint16_t length_bits;
  int strength_bits;
};
constexpr KeyTypeRow KeyTypes[] = {
    {0x0000, 128,  80},  // 2TDEA (strengths as NIST SP 800-57 rates them)
    {0x0001, 192, 112},  // 3TDEA
    {0x0002, 128, 128},  // AES-128
    {0x0003, 192, 192},  // AES-192
    {0x0004, 256, 256},  // AES-256
};
// clang-format on

const KeyTypeRow& RowOf(DukptAesKeyType type) {
  return KeyTypes[static_cast<int>(type)];
}

DukptCheck Refuse(DukptFault fault, size_t given, size_t limit = 0) {
  return {fault, DukptScheme::kAes, given, limit};
}

DukptCheck Accept() {
  return Refuse(DukptFault::kNone, 0);
}

bool IsAesKeyLength(size_t bytes) {
  return bytes == 16 || bytes == 24 || bytes == 32;
}

// The AES key type of a BDK, initial, intermediate or transaction key of that many bytes.
DukptAesKeyType AesTypeOfLength(size_t bytes) {
  if (bytes == 32) return DukptAesKeyType::kAes256;
  if (bytes == 24) return DukptAesKeyType::kAes192;
  return DukptAesKeyType::kAes128;
}

void FillDerivationData(uint16_t usage, DukptAesKeyType type, const uint8_t tail[8],
                        uint8_t data[DerivationDataBytes]) {
  data[0] = DerivationDataVersion;
  data[1] = 0;  // the key block counter, set per block
  StoreBigEndian16(usage, data + 2);
  StoreBigEndian16(RowOf(type).algorithm, data + 4);
  StoreBigEndian16(RowOf(type).length_bits, data + 6);
  std::copy(tail, tail + 8, data + 8);
}

// The derived key: AES-ECB under key of the derivation data with key block counter 1, 2, ...,
// the blocks joined and cut to the key type's length.
void DeriveKey(const uint8_t* key, size_t key_bytes, uint16_t usage, DukptAesKeyType type,
               const uint8_t tail[8], uint8_t* derived) {
  CipherSchedule schedule;
  AesCipher.prepare_key(key, key_bytes, schedule);
  uint8_t data[DerivationDataBytes];
  FillDerivationData(usage, type, tail, data);
  const size_t length = DukptAesKeyBytes(type);
  uint8_t block[AesBlockBytes];
  for (size_t done = 0, counter = 1; done < length; done += AesBlockBytes, ++counter) {
    data[1] = static_cast<uint8_t>(counter);
    AesCipher.encrypt(schedule, data, block, 1);
    std::copy(block, block + std::min(AesBlockBytes, length - done), derived + done);
  }
}

// Derivation ID || counter: the last 8 bytes of every derivation data block but the initial
// key's.
void CounterTail(const uint8_t initial_key_id[DukptAesInitialKeyIdBytes], uint32_t counter,
                 uint8_t tail[8]) {
  std::copy(initial_key_id + 4, initial_key_id + 8, tail);
  StoreBigEndian32(counter, tail + 4);
}

// One intermediate derivation key per counter bit set, from the top, each under the one before
// and with the counter bits walked so far; the last is the transaction key. Any counter is taken.
void WalkCounter(const uint8_t* initial_key, size_t key_bytes,
                 const uint8_t initial_key_id[DukptAesInitialKeyIdBytes], uint32_t counter,
                 uint8_t* key) {
  const DukptAesKeyType type = AesTypeOfLength(key_bytes);
  std::copy(initial_key, initial_key + key_bytes, key);
  uint32_t walked = 0;
  uint8_t tail[8];
  for (uint32_t bit = uint32_t{1} << 31; bit != 0; bit >>= 1) {
    if ((counter & bit) == 0) continue;
    walked |= bit;
    CounterTail(initial_key_id, walked, tail);
    DeriveKey(key, key_bytes, DerivationKeyUsage, type, tail, key);
  }
}

const BlockCipher& CipherOf(DukptAesKeyType type) {
  return type == DukptAesKeyType::kTdes2 || type == DukptAesKeyType::kTdes3 ? TripleDesCipher
                                                                            : AesCipher;
}

// The update key's chain (6.5.3): the key of counter FFFFFFFF walked from the initial key as any
// transaction key is, then the key encryption key of `type` under it with that counter.
DukptCheck DeriveUpdateKeys(const uint8_t* initial_key, size_t initial_key_bytes,
                            const uint8_t initial_key_id[DukptAesInitialKeyIdBytes],
                            DukptAesKeyType type, DukptAesKeys& keys) {
  if (!IsAesKeyLength(initial_key_bytes)) {
    return Refuse(DukptFault::kInitialKeyLength, initial_key_bytes);
  }
  if (!DukptAesAllowsKeyType(initial_key_bytes, type)) {
    return Refuse(DukptFault::kKeyTypeTooStrong, DukptAesKeyBytes(type), initial_key_bytes);
  }
  DukptAesKeys derived = {};
  WalkCounter(initial_key, initial_key_bytes, initial_key_id, DukptAesUpdateKeyCounter,
              derived.transaction_key);
  uint8_t tail[8];
  CounterTail(initial_key_id, DukptAesUpdateKeyCounter, tail);
  DeriveKey(derived.transaction_key, initial_key_bytes,
            static_cast<uint16_t>(DukptAesKeyUsage::kKeyEncryptionKey), type, tail,
            derived.working_key);
  std::copy(initial_key, initial_key + initial_key_bytes, derived.initial_key);
  derived.initial_key_bytes = initial_key_bytes;
  derived.working_key_bytes = DukptAesKeyBytes(type);
  keys = derived;
  WipeBytes(&derived, sizeof derived);
  return Accept();
}

// Whether a KSN asks for the update key: its counter is the update key's and the usage the key
// encryption key's.
bool AsksForUpdateKey(const uint8_t* ksn, size_t ksn_bytes, DukptAesKeyUsage usage) {
  return ksn_bytes == DukptAesKsnBytes && usage == DukptAesKeyUsage::kKeyEncryptionKey &&
         LoadBigEndian32(ksn + DukptAesInitialKeyIdBytes) == DukptAesUpdateKeyCounter;
}

}  // namespace

size_t DukptAesKeyBytes(DukptAesKeyType type) {
  return RowOf(type).length_bits / 8u;
}

bool DukptAesAllowsKeyType(size_t bdk_bytes, DukptAesKeyType type) {
  return IsAesKeyLength(bdk_bytes) &&
         RowOf(type).strength_bits <= RowOf(AesTypeOfLength(bdk_bytes)).strength_bits;
}

DukptCheck DukptAesInitialKey(const uint8_t* bdk, size_t bdk_bytes, const uint8_t* ksn,
                              size_t ksn_bytes, uint8_t* initial_key) {
  if (!IsAesKeyLength(bdk_bytes)) return Refuse(DukptFault::kBdkLength, bdk_bytes);
  if (ksn_bytes != DukptAesKsnBytes) return Refuse(DukptFault::kKsnLength, ksn_bytes);
  DeriveKey(bdk, bdk_bytes, InitialKeyUsage, AesTypeOfLength(bdk_bytes), ksn, initial_key);
  return Accept();
}

DukptCheck DukptAesTransactionKey(const uint8_t* initial_key, size_t initial_key_bytes,
                                  const uint8_t* ksn, size_t ksn_bytes, uint8_t* key) {
  if (!IsAesKeyLength(initial_key_bytes)) {
    return Refuse(DukptFault::kInitialKeyLength, initial_key_bytes);
  }
  const DukptCheck check = CheckDukptAesKsn(ksn, ksn_bytes);
  if (!check.ok()) return check;
  WalkCounter(initial_key, initial_key_bytes, ksn, LoadBigEndian32(ksn + 8), key);
  return Accept();
}

DukptCheck DukptAesWorkingKey(const uint8_t* transaction_key, size_t transaction_key_bytes,
                              const uint8_t* ksn, size_t ksn_bytes, DukptAesKeyUsage usage,
                              DukptAesKeyType type, uint8_t* key) {
  if (!IsAesKeyLength(transaction_key_bytes)) {
    return Refuse(DukptFault::kInitialKeyLength, transaction_key_bytes);
  }
  if (!DukptAesAllowsKeyType(transaction_key_bytes, type)) {
    return Refuse(DukptFault::kKeyTypeTooStrong, DukptAesKeyBytes(type), transaction_key_bytes);
  }
  const DukptCheck check = CheckDukptAesKsn(ksn, ksn_bytes);
  if (!check.ok()) return check;
  uint8_t tail[8];
  CounterTail(ksn, LoadBigEndian32(ksn + 8), tail);
  DeriveKey(transaction_key, transaction_key_bytes, static_cast<uint16_t>(usage), type, tail, key);
  return Accept();
}

DukptCheck DukptAesUpdateKey(const uint8_t* initial_key, size_t initial_key_bytes,
                             const uint8_t initial_key_id[DukptAesInitialKeyIdBytes],
                             DukptAesKeyType type, uint8_t* key) {
  DukptAesKeys keys;
  const DukptCheck check =
      DeriveUpdateKeys(initial_key, initial_key_bytes, initial_key_id, type, keys);
  if (check.ok()) std::copy(keys.working_key, keys.working_key + keys.working_key_bytes, key);
  WipeBytes(&keys, sizeof keys);
  return check;
}

DukptCheck DukptAesDeriveKeys(const uint8_t* bdk, size_t bdk_bytes, const uint8_t* ksn,
                              size_t ksn_bytes, DukptAesKeyUsage usage, DukptAesKeyType type,
                              DukptAesKeys& keys) {
  uint8_t initial_key[DukptAesMaxKeyBytes];
  const DukptCheck check = DukptAesInitialKey(bdk, bdk_bytes, ksn, ksn_bytes, initial_key);
  if (!check.ok()) return check;
  return DukptAesDeriveKeysFromInitialKey(initial_key, bdk_bytes, ksn, ksn_bytes, usage, type,
                                          keys);
}

DukptCheck DukptAesDeriveKeysFromInitialKey(const uint8_t* initial_key, size_t initial_key_bytes,
                                            const uint8_t* ksn, size_t ksn_bytes,
                                            DukptAesKeyUsage usage, DukptAesKeyType type,
                                            DukptAesKeys& keys) {
  if (AsksForUpdateKey(ksn, ksn_bytes, usage))
    return DeriveUpdateKeys(initial_key, initial_key_bytes, ksn, type, keys);
  DukptAesKeys derived = {};
  DukptCheck check = DukptAesTransactionKey(initial_key, initial_key_bytes, ksn, ksn_bytes,
                                            derived.transaction_key);
  if (!check.ok()) return check;
  check = DukptAesWorkingKey(derived.transaction_key, initial_key_bytes, ksn, ksn_bytes, usage,
                             type, derived.working_key);
  if (!check.ok()) return check;
  std::copy(initial_key, initial_key + initial_key_bytes, derived.initial_key);
  derived.initial_key_bytes = initial_key_bytes;
  derived.working_key_bytes = DukptAesKeyBytes(type);
  keys = derived;
  return Accept();
}

DukptCheck DukptAesCryptData(DukptAesKeyType type, const uint8_t* data_key,
                             CipherDirection direction, const uint8_t* iv, size_t iv_bytes,
                             uint8_t* data, size_t length) {
  const BlockCipher& cipher = CipherOf(type);
  const size_t block = cipher.block_bytes;
  if (iv_bytes != block) return Refuse(DukptFault::kIvLength, iv_bytes, block);
  if (length == 0 || length % block != 0) return Refuse(DukptFault::kDataLength, length, block);
  CipherSchedule schedule;
  cipher.prepare_key(data_key, DukptAesKeyBytes(type), schedule);
  CryptWithMode(cipher, schedule, CipherMode::kCbc, direction, iv, data, length);
  return Accept();
}

size_t DukptAesMac(DukptAesKeyType type, const uint8_t* mac_key, const uint8_t* data, size_t length,
                   uint8_t* mac) {
  const BlockCipher& cipher = CipherOf(type);
  CipherSchedule schedule;
  cipher.prepare_key(mac_key, DukptAesKeyBytes(type), schedule);
  Cmac(cipher, schedule, data, length, mac);
  return cipher.block_bytes;
}

}  // namespace tobri
