// ANSI X9.24-1:2009 DUKPT, the host's side: the initial key, the non-reversible key generation
// process walked over the counter's bits, the variants of the transaction key, then the PIN, data
// and MAC operations under the working keys.
#include "payments/dukpt_tdes.h"

#include <algorithm>

#include "ciphers/bytes.h"
#include "ciphers/des_sp.h"
#include "ciphers/mac.h"
#include "ciphers/modes.h"
#include "ciphers/triple_des.h"

namespace tobri {
namespace {

constexpr size_t Half = DukptTdesKeyBytes / 2;

// clang-format off
// The BDK is masked with this for the initial key's right half, and the key register with it
// for the left half of each new key.
constexpr uint8_t KeyRegisterMask[DukptTdesKeyBytes] = {
    0xC0, 0xC0, 0xC0, 0xC0, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xC0, 0xC0, 0xC0, 0x00, 0x00, 0x00, 0x00};

// The variants of the transaction key, one per working key, as X9.24-1 prints them (each 8-byte
// half xored with the same mask).
constexpr uint8_t PinVariant[Half]          = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF};
constexpr uint8_t MacRequestVariant[Half]   = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00};
constexpr uint8_t MacResponseVariant[Half]  = {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00};
constexpr uint8_t DataRequestVariant[Half]  = {0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00};
constexpr uint8_t DataResponseVariant[Half] = {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00};
// clang-format on

DukptCheck Refuse(DukptFault fault, size_t given, size_t limit = 0) {
  return {fault, DukptScheme::kTdes, given, limit};
}

void DesEncrypt(const uint8_t key[Half], const uint8_t in[Half], uint8_t out[Half]) {
  DesSpSchedule schedule;
  DesSpPrepareKey(key, schedule);
  DesSpEncryptBlocks(schedule, in, out, 1);
}

void TdesCrypt(const uint8_t key[DukptTdesKeyBytes], CipherDirection direction, const uint8_t* in,
               uint8_t* out, size_t blocks) {
  TripleDesSchedule schedule;
  TripleDesPrepareKey(key, DukptTdesKeyBytes, schedule);
  if (direction == kDecrypt) {
    TripleDesDecryptBlocks(schedule, in, out, blocks);
  } else {
    TripleDesEncryptBlocks(schedule, in, out, blocks);
  }
}

// The leftmost 8 KSN bytes with the counter's 21 bits (the low 5 bits of byte 7, bytes 8 and 9)
// cleared: the initial KSN.
void InitialKsnLeft(const uint8_t ksn[DukptTdesKsnBytes], uint8_t out[Half]) {
  std::copy(ksn, ksn + Half, out);
  out[7] &= 0xE0;
}

// One step of the non-reversible key generation process: the new key's right half from the key
// register as it is, its left half from the key register masked with C0C0C0C0 00000000 twice.
// Each half is E(left, data xor right) xor right, data being crypto register 1.
void NonReversibleKeyGeneration(uint8_t key[DukptTdesKeyBytes], const uint8_t register1[Half]) {
  uint8_t right[Half];
  uint8_t left[Half];
  XorBytes(register1, key + Half, right, Half);
  DesEncrypt(key, right, right);
  XorBytes(right, key + Half, right, Half);
  XorBytes(key, KeyRegisterMask, key, DukptTdesKeyBytes);
  XorBytes(register1, key + Half, left, Half);
  DesEncrypt(key, left, left);
  XorBytes(left, key + Half, left, Half);
  std::copy(left, left + Half, key);
  std::copy(right, right + Half, key + Half);
}

const uint8_t* VariantOf(DukptTdesKeyUse use) {
  switch (use) {
    case DukptTdesKeyUse::kPin:
      return PinVariant;
    case DukptTdesKeyUse::kMacRequest:
      return MacRequestVariant;
    case DukptTdesKeyUse::kMacResponse:
      return MacResponseVariant;
    case DukptTdesKeyUse::kDataRequest:
      return DataRequestVariant;
    case DukptTdesKeyUse::kDataResponse:
      return DataResponseVariant;
  }
  return PinVariant;
}

bool TakesOneWayStep(DukptTdesKeyUse use) {
  return use == DukptTdesKeyUse::kDataRequest || use == DukptTdesKeyUse::kDataResponse;
}

}  // namespace

DukptCheck DukptTdesInitialKey(const uint8_t* bdk, size_t bdk_bytes, const uint8_t* ksn,
                               size_t ksn_bytes, uint8_t initial_key[DukptTdesKeyBytes]) {
  if (bdk_bytes != DukptTdesKeyBytes) return Refuse(DukptFault::kBdkLength, bdk_bytes);
  if (ksn_bytes != DukptTdesKsnBytes) return Refuse(DukptFault::kKsnLength, ksn_bytes);
  uint8_t initial_ksn[Half];
  InitialKsnLeft(ksn, initial_ksn);
  uint8_t masked_bdk[DukptTdesKeyBytes];
  XorBytes(bdk, KeyRegisterMask, masked_bdk, DukptTdesKeyBytes);
  TdesCrypt(bdk, kEncrypt, initial_ksn, initial_key, 1);
  TdesCrypt(masked_bdk, kEncrypt, initial_ksn, initial_key + Half, 1);
  return {};
}

DukptCheck DukptTdesTransactionKey(const uint8_t* initial_key, size_t initial_key_bytes,
                                   const uint8_t* ksn, size_t ksn_bytes,
                                   uint8_t key[DukptTdesKeyBytes]) {
  if (initial_key_bytes != DukptTdesKeyBytes) {
    return Refuse(DukptFault::kInitialKeyLength, initial_key_bytes);
  }
  const DukptCheck check = CheckDukptTdesKsn(ksn, ksn_bytes);
  if (!check.ok()) return check;
  DukptTdesKsnParts parts;
  SplitDukptTdesKsn(ksn, ksn_bytes, parts);

  // Crypto register 1 is the rightmost 8 KSN bytes, its counter holding the bits walked so far.
  uint8_t register1[Half];
  std::copy(ksn + DukptTdesKsnBytes - Half, ksn + DukptTdesKsnBytes, register1);
  register1[5] &= 0xE0;
  register1[6] = 0;
  register1[7] = 0;
  std::copy(initial_key, initial_key + DukptTdesKeyBytes, key);
  uint32_t walked = 0;
  for (uint32_t bit = uint32_t{1} << (DukptTdesCounterBits - 1); bit != 0; bit >>= 1) {
    if ((parts.counter & bit) == 0) continue;
    walked |= bit;
    register1[5] = static_cast<uint8_t>((register1[5] & 0xE0) | (walked >> 16));
    register1[6] = static_cast<uint8_t>(walked >> 8);
    register1[7] = static_cast<uint8_t>(walked);
    NonReversibleKeyGeneration(key, register1);
  }
  return {};
}

void DukptTdesWorkingKey(const uint8_t transaction_key[DukptTdesKeyBytes], DukptTdesKeyUse use,
                         uint8_t key[DukptTdesKeyBytes]) {
  const uint8_t* variant = VariantOf(use);
  XorBytes(transaction_key, variant, key, Half);
  XorBytes(transaction_key + Half, variant, key + Half, Half);
  if (!TakesOneWayStep(use)) return;
  uint8_t variant_key[DukptTdesKeyBytes];
  std::copy(key, key + DukptTdesKeyBytes, variant_key);
  TdesCrypt(variant_key, kEncrypt, variant_key, key, 2);
}

DukptCheck DukptTdesDeriveKeys(const uint8_t* bdk, size_t bdk_bytes, const uint8_t* ksn,
                               size_t ksn_bytes, DukptTdesKeys& keys) {
  uint8_t initial_key[DukptTdesKeyBytes];
  const DukptCheck check = DukptTdesInitialKey(bdk, bdk_bytes, ksn, ksn_bytes, initial_key);
  if (!check.ok()) return check;
  return DukptTdesDeriveKeysFromInitialKey(initial_key, DukptTdesKeyBytes, ksn, ksn_bytes, keys);
}

DukptCheck DukptTdesDeriveKeysFromInitialKey(const uint8_t* initial_key, size_t initial_key_bytes,
                                             const uint8_t* ksn, size_t ksn_bytes,
                                             DukptTdesKeys& keys) {
  DukptTdesKeys derived;
  const DukptCheck check = DukptTdesTransactionKey(initial_key, initial_key_bytes, ksn, ksn_bytes,
                                                   derived.transaction_key);
  if (!check.ok()) return check;
  std::copy(initial_key, initial_key + DukptTdesKeyBytes, derived.initial_key);
  DukptTdesWorkingKey(derived.transaction_key, DukptTdesKeyUse::kPin, derived.pin);
  DukptTdesWorkingKey(derived.transaction_key, DukptTdesKeyUse::kMacRequest, derived.mac_request);
  DukptTdesWorkingKey(derived.transaction_key, DukptTdesKeyUse::kMacResponse, derived.mac_response);
  DukptTdesWorkingKey(derived.transaction_key, DukptTdesKeyUse::kDataRequest, derived.data_request);
  DukptTdesWorkingKey(derived.transaction_key, DukptTdesKeyUse::kDataResponse,
                      derived.data_response);
  keys = derived;
  return {};
}

DukptCheck DukptTdesCryptPinBlock(const uint8_t pin_key[DukptTdesKeyBytes],
                                  CipherDirection direction, const uint8_t* pin_block,
                                  size_t pin_block_bytes, uint8_t out[DukptTdesPinBlockBytes]) {
  if (pin_block_bytes != DukptTdesPinBlockBytes) {
    return Refuse(DukptFault::kPinBlockLength, pin_block_bytes, DukptTdesPinBlockBytes);
  }
  TdesCrypt(pin_key, direction, pin_block, out, 1);
  return {};
}

DukptCheck DukptTdesCryptData(const uint8_t data_key[DukptTdesKeyBytes], CipherDirection direction,
                              const uint8_t* iv, size_t iv_bytes, uint8_t* data, size_t length) {
  if (iv_bytes != DukptTdesIvBytes)
    return Refuse(DukptFault::kIvLength, iv_bytes, DukptTdesIvBytes);
  if (length == 0 || length % TripleDesBlockBytes != 0) {
    return Refuse(DukptFault::kDataLength, length, TripleDesBlockBytes);
  }
  CipherSchedule schedule;
  TripleDesCipher.prepare_key(data_key, DukptTdesKeyBytes, schedule);
  CryptWithMode(TripleDesCipher, schedule, CipherMode::kCbc, direction, iv, data, length);
  return {};
}

void DukptTdesMac(const uint8_t mac_key[DukptTdesKeyBytes], const uint8_t* data, size_t length,
                  uint8_t mac[DukptTdesMacBytes]) {
  uint8_t full[RetailMacBytes];
  RetailMac(mac_key, Padding::kZeros, data, length, full);
  std::copy(full, full + DukptTdesMacBytes, mac);
}

}  // namespace tobri
