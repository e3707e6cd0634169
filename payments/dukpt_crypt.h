// PIN blocks, data and MACs under the working keys of a DUKPT chain of either scheme, as a host
// performs them. Under a TDES key: 8-byte PIN blocks in TDES ECB, data in TDES CBC; under an AES
// key: 16-byte format 4 PIN fields (ISO 9564-1, with the PAN field), data in AES CBC. MACs: ANSI
// X9.19 under TDES DUKPT's MAC keys, CMAC under AES DUKPT's working key of either type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ciphers/cipher_direction.h"
#include "payments/dukpt_chain.h"

namespace tobri {

// TDES DUKPT keeps a data key and a MAC key for each way: the device's request and the host's
// response. AES DUKPT's one working key serves both.
enum class DukptMessage { kRequest, kResponse };

// The PIN block the chain's PIN key takes: 8 bytes under a TDES key, 16 (a format 4 PIN field)
// under an AES key. The PIN key is TDES DUKPT's, or AES DUKPT's working key whatever its usage.
size_t DukptPinBlockBytes(const DukptKeyChain& chain);

// The block enciphered or deciphered in place under the PIN key: TDES ECB, or format 4 with
// pan_field (MakePanField, format 4; read under an AES key only). Refuses a block of another
// length than DukptPinBlockBytes (kPinBlockLength); block untouched then.
DukptCheck DukptCryptPinBlock(const DukptKeyChain& chain, CipherDirection direction,
                              std::span<const uint8_t> pan_field, std::span<uint8_t> block);

// CBC in place under the data key of `message` (AES: the working key), with iv of one block of
// the key's cipher (empty: zeros). Refuses another IV length and data that is not a whole,
// non-zero number of blocks; data untouched then.
DukptCheck DukptCryptData(const DukptKeyChain& chain, DukptMessage message,
                          CipherDirection direction, std::span<const uint8_t> iv,
                          std::span<uint8_t> data);

// TDES DUKPT: the X9.19 MAC under the MAC key of `message`, 4 bytes. AES DUKPT: the CMAC under
// the working key, one block of its cipher (16 bytes AES, 8 TDES).
std::vector<uint8_t> DukptMac(const DukptKeyChain& chain, DukptMessage message,
                              std::span<const uint8_t> data);

}  // namespace tobri
