// PIN translation, as a payment HSM does it: an encrypted PIN block read under one key (ISO 9564-1
// formats 0, 1 and 3 under triple DES, format 4 under AES) and written again in another format
// under another key, with the reader's and the writer's checks of payments/pin_block.h and nothing
// of its own cryptography. TDES to AES and back are one call.
//
// The new block's random part is an input, as for EncryptPinBlock: a caller that wants it drawn
// reads the incoming block first (ReadIncomingPinBlock gives the PIN's length), draws
// PinBlockRandomBytes(to_format, pin_digits) bytes with FillRandom and turns them into digits with
// FillFromRandomBytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "payments/pin_block_refusal.h"
#include "tools/secret_bytes.h"

namespace tobri {

struct PinTranslationInput {
  std::span<const uint8_t> key;                  // the incoming block's: TDES 16/24, AES 16/24/32
  std::span<const uint8_t> encrypted_pin_block;  // 8 bytes (formats 0, 1, 3) or 16 (format 4)
  std::string_view pan;                          // the incoming block's PAN (formats 0, 3, 4)
  std::span<const uint8_t> to_key;               // the new block's: TDES for 0, 1, 3; AES for 4
  int to_format = 0;                             // 0, 1, 3 or 4
  std::string_view to_pan;                       // the new block's PAN; empty: pan
  std::string_view fill;                         // the new block's random part, as EncryptPinBlock
};

// The clear blocks are secrets; only the enciphered new block is not. For format 4 a clear block
// is its 16-byte plain-text PIN field.
struct PinTranslation {
  int format = -1;        // the incoming block's, read from its control field
  size_t pin_digits = 0;  // the length of the PIN found in it
  SecretBytes pin_block;
  SecretBytes to_pin_block;
  std::vector<uint8_t> translated_pin_block;
};

enum class PinTranslationFault {
  kNone,
  kToFormat,              // to_format is not 0, 1, 3 or 4; format: the value asked for
  kIncoming,              // the incoming block does not decrypt: block holds decrypt's reason
  kFormat2Incoming,       // a format 2 block (ISO 9564-3 keeps it between terminal and card)
  kFormat4UnderTdes,      // an 8-byte block whose deciphered control field is 4
  kPanBoundToFormat1,     // a block of format 0, 3 or 4 to format 1, which carries no PAN
  kToKeyLength,           // given: the new key's length in bytes
  kNoPan,                 // the new block (0, 3, 4) needs a PAN and neither PAN was given
  kNewBlock,              // the new block could not be made: block holds the encoder's reason
  kBlockUnderTdesPinKey,  // a 16-byte (format 4) block under a TDES PIN key
  kBlockUnderAesPinKey,   // an 8-byte block under an AES PIN key
  kPinKeyLength,          // given: a PIN key's length that its kind does not take
};

struct PinTranslationRefusal {
  PinTranslationFault fault = PinTranslationFault::kNone;
  int format = -1;     // the incoming format, where known
  int to_format = -1;  // the new format
  size_t given = 0;    // a length in bytes
  PinBlockRefusal block;

  explicit operator bool() const { return fault != PinTranslationFault::kNone; }
};

// One sentence a page can show; empty for kNone.
std::string DescribePinTranslationRefusal(const PinTranslationRefusal& refusal);

// Decrypts and reads the incoming block as DecryptPinBlock does, and refuses what cannot be
// translated to to_format: format 2, format 4 under TDES, a PAN-bound block to format 1, and
// to_format itself when it is not 0, 1, 3 or 4. Fills format, pin_digits and pin_block.
PinTranslationRefusal ReadIncomingPinBlock(const PinTranslationInput& input,
                                           PinTranslation& translation);

// ReadIncomingPinBlock, then the PIN found written in to_format with to_pan (or pan) and fill,
// enciphered under to_key. A refusal leaves translation as it was.
PinTranslationRefusal TranslatePinBlock(const PinTranslationInput& input,
                                        PinTranslation& translation);

// The cipher a DUKPT PIN key is: TDES DUKPT's PIN key, or AES DUKPT's working key of usage PIN
// whose key type is tdes2/tdes3 (kTdes) or aes128/aes192/aes256 (kAes).
enum class PinKeyKind { kTdes, kAes };

// Whether a PIN key of that kind takes an encrypted block of block_bytes: TDES keys (16 or 24
// bytes) read 8-byte blocks (formats 0, 1, 3), AES keys (16, 24 or 32 bytes) 16-byte blocks
// (format 4). A key whose length its kind does not take is refused first.
PinTranslationRefusal CheckPinKeyTakesBlock(std::span<const uint8_t> pin_key, PinKeyKind kind,
                                            size_t block_bytes);

}  // namespace tobri
