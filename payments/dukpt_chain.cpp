// The chain of DUKPT keys of either scheme: TDES walked step by step into self-wiping buffers, AES
// through its chain of the KSN (which also knows the update key), each key kept with its type.
#include "payments/dukpt_chain.h"

#include "ciphers/block_cipher.h"
#include "ciphers/key_check.h"
#include "payments/dukpt_tdes.h"

namespace tobri {
namespace {

constexpr DukptTdesKeyUse kTdesWorkingKeyUses[] = {
    DukptTdesKeyUse::kPin, DukptTdesKeyUse::kMacRequest, DukptTdesKeyUse::kMacResponse,
    DukptTdesKeyUse::kDataRequest, DukptTdesKeyUse::kDataResponse};

DukptKey TdesKey(SecretBytes bytes) {
  return {DukptAesKeyType::kTdes2, std::move(bytes)};
}

// The initial key from the BDK, or as given; its length is checked by the transaction key's step.
DukptCheck TdesInitialKey(const DukptKsn& ksn, const DukptKeySource& source, SecretBytes& key) {
  if (!source.from_bdk) {
    key = SecretBytes(source.key);
    return {};
  }
  key = SecretBytes(DukptTdesKeyBytes);
  return DukptTdesInitialKey(source.key.data(), source.key.size(), ksn.bytes, ksn.length,
                             key.data());
}

DukptCheck DeriveTdesKeys(const DukptKsn& ksn, const DukptKeySource& source, DukptKeyChain& chain) {
  SecretBytes initial_key, transaction_key(DukptTdesKeyBytes);
  DukptCheck check = TdesInitialKey(ksn, source, initial_key);
  if (!check.ok()) return check;
  check = DukptTdesTransactionKey(initial_key.data(), initial_key.size(), ksn.bytes, ksn.length,
                                  transaction_key.data());
  if (!check.ok()) return check;
  DukptKeyChain derived;
  derived.scheme = DukptScheme::kTdes;
  for (DukptTdesKeyUse use : kTdesWorkingKeyUses) {
    SecretBytes working_key(DukptTdesKeyBytes);
    DukptTdesWorkingKey(transaction_key.data(), use, working_key.data());
    derived.working_keys.push_back(TdesKey(std::move(working_key)));
  }
  derived.initial_key = TdesKey(std::move(initial_key));
  derived.transaction_key = TdesKey(std::move(transaction_key));
  chain = std::move(derived);
  return {};
}

// The type of an AES initial or transaction key: as long as the BDK.
DukptAesKeyType AesKeyType(size_t bytes) {
  if (bytes == 32) return DukptAesKeyType::kAes256;
  return bytes == 24 ? DukptAesKeyType::kAes192 : DukptAesKeyType::kAes128;
}

// AES keys come from the scheme's chain, which holds them in arrays: copied out, then wiped.
DukptCheck DeriveAesKeys(const DukptKsn& ksn, const DukptKeySource& source, DukptKeyChain& chain) {
  DukptAesKeys keys;
  const uint8_t* key = source.key.data();
  const DukptCheck check =
      source.from_bdk
          ? DukptAesDeriveKeys(key, source.key.size(), ksn.bytes, ksn.length, source.usage,
                               source.type, keys)
          : DukptAesDeriveKeysFromInitialKey(key, source.key.size(), ksn.bytes, ksn.length,
                                             source.usage, source.type, keys);
  if (check.ok()) {
    const size_t length = keys.initial_key_bytes;
    const DukptAesKeyType aes = AesKeyType(length);
    DukptKeyChain derived;
    derived.scheme = DukptScheme::kAes;
    derived.initial_key = {aes, SecretBytes(keys.initial_key, keys.initial_key + length)};
    derived.transaction_key = {aes,
                               SecretBytes(keys.transaction_key, keys.transaction_key + length)};
    derived.working_keys.push_back(
        {source.type, SecretBytes(keys.working_key, keys.working_key + keys.working_key_bytes)});
    chain = std::move(derived);
  }
  WipeBytes(&keys, sizeof keys);
  return check;
}

}  // namespace

DukptCheck DeriveDukptKeys(const DukptKsn& ksn, const DukptKeySource& source,
                           DukptKeyChain& chain) {
  switch (ksn.scheme) {
    case DukptScheme::kTdes:
      return DeriveTdesKeys(ksn, source, chain);
    case DukptScheme::kAes:
      return DeriveAesKeys(ksn, source, chain);
    case DukptScheme::kAny:
      break;
  }
  return CheckDukptKsn(ksn);
}

bool IsDukptTdesKeyType(DukptAesKeyType type) {
  return type == DukptAesKeyType::kTdes2 || type == DukptAesKeyType::kTdes3;
}

std::vector<uint8_t> DukptKeyCheckValue(const DukptKey& key) {
  return KeyCheckValue(IsDukptTdesKeyType(key.type) ? TripleDesCipher : AesCipher, key.bytes);
}

}  // namespace tobri
