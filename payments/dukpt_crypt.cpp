// The operations under DUKPT working keys: each picks its key from the chain, then the scheme's
// function, or the PIN block engine's format 4.
#include "payments/dukpt_crypt.h"

#include "ciphers/block_cipher.h"
#include "payments/dukpt_tdes.h"
#include "payments/pin_block.h"

namespace tobri {
namespace {

// TDES working keys in DukptTdesKeyUse order.
const DukptKey& WorkingKey(const DukptKeyChain& chain, DukptTdesKeyUse use) {
  // An AES chain holds one working key, the one of the usage asked for, so every use maps to it;
  // front() needs a non-empty vector, so the chain has to come from a successful DeriveDukptKeys.
  if (chain.scheme == DukptScheme::kAes) return chain.working_keys.front();
  // Indexes by the enum's value, so a TDES chain's five keys must sit in DukptTdesKeyUse order, as
  // DeriveDukptKeys pushes them.
  return chain.working_keys[static_cast<size_t>(use)];
}

const DukptKey& DataKey(const DukptKeyChain& chain, DukptMessage message) {
  return WorkingKey(chain, message == DukptMessage::kRequest ? DukptTdesKeyUse::kDataRequest
                                                             : DukptTdesKeyUse::kDataResponse);
}

const DukptKey& MacKey(const DukptKeyChain& chain, DukptMessage message) {
  return WorkingKey(chain, message == DukptMessage::kRequest ? DukptTdesKeyUse::kMacRequest
                                                             : DukptTdesKeyUse::kMacResponse);
}

// One TDES block in place under a two- or three-key key.
void CryptTdesBlock(const SecretBytes& key, CipherDirection direction, uint8_t* block) {
  CipherSchedule schedule;
  // If the cipher refuses the key the block is left as it was; the schedule is wiped on both
  // paths.
  if (TripleDesCipher.prepare_key(key.data(), key.size(), schedule))
    CryptBlocks(TripleDesCipher, schedule, direction, block, block, 1);
  WipeBytes(&schedule, sizeof schedule);
}

}  // namespace

size_t DukptPinBlockBytes(const DukptKeyChain& chain) {
  // Chosen by the PIN key's type, not the scheme: an AES chain whose working key is kTdes2 takes
  // 8-byte blocks through TDES ECB.
  return IsDukptTdesKeyType(WorkingKey(chain, DukptTdesKeyUse::kPin).type) ? DukptTdesPinBlockBytes
                                                                           : AesPinBlockBytes;
}

DukptCheck DukptCryptPinBlock(const DukptKeyChain& chain, CipherDirection direction,
                              std::span<const uint8_t> pan_field, std::span<uint8_t> block) {
  const size_t needed = DukptPinBlockBytes(chain);
  // Checked before the block is touched; an 8-byte block under an AES key is refused with given 8,
  // limit 16.
  if (block.size() != needed)
    return {DukptFault::kPinBlockLength, chain.scheme, block.size(), needed};
  const DukptKey& key = WorkingKey(chain, DukptTdesKeyUse::kPin);
  if (needed == AesPinBlockBytes)
    CryptFormat4PinField(key.bytes, direction, pan_field, block.data());
  else
    CryptTdesBlock(key.bytes, direction, block.data());
  return {DukptFault::kNone, chain.scheme};
}

DukptCheck DukptCryptData(const DukptKeyChain& chain, DukptMessage message,
                          CipherDirection direction, std::span<const uint8_t> iv,
                          std::span<uint8_t> data) {
  const DukptKey& key = DataKey(chain, message);
  // Sized for the larger block; a TDES key reads only its first 8 zeros.
  const uint8_t zeros[DukptAesDataBlockBytes] = {};
  const size_t block = IsDukptTdesKeyType(key.type) ? DukptTdesIvBytes : DukptAesDataBlockBytes;
  // Only an empty IV is replaced; an IV of a wrong length goes on to the scheme's function, which
  // refuses it.
  if (iv.empty()) iv = std::span<const uint8_t>(zeros, block);
  // Picked by the chain's scheme; DukptAesCryptData then picks AES or TDES CBC from the key's
  // type.
  DukptCheck check = chain.scheme == DukptScheme::kTdes
                         ? DukptTdesCryptData(key.bytes.data(), direction, iv.data(), iv.size(),
                                              data.data(), data.size())
                         : DukptAesCryptData(key.type, key.bytes.data(), direction, iv.data(),
                                             iv.size(), data.data(), data.size());
  // The result names the chain's scheme whatever the called function set.
  check.scheme = chain.scheme;
  return check;
}

std::vector<uint8_t> DukptMac(const DukptKeyChain& chain, DukptMessage message,
                              std::span<const uint8_t> data) {
  const DukptKey& key = MacKey(chain, message);
  uint8_t mac[DukptAesDataBlockBytes] = {};
  // TDES DUKPT's X9.19 MAC is 4 bytes; AES returns 16 or 8 by key type, and the buffer holds the
  // largest.
  size_t length = DukptTdesMacBytes;
  if (chain.scheme == DukptScheme::kAes)
    length = DukptAesMac(key.type, key.bytes.data(), data.data(), data.size(), mac);
  else
    DukptTdesMac(key.bytes.data(), data.data(), data.size(), mac);
  return std::vector<uint8_t>(mac, mac + length);
}

}  // namespace tobri
