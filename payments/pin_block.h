// PIN blocks, ISO 9564-1: formats 0, 1 and 3 (and format 2 of ISO 9564-3), 8-byte blocks
// enciphered under triple DES; format 4, 16-byte fields enciphered under AES in two passes.
//
// Every step is given back (PIN field, PAN field, clear block, enciphered block) so that a page can
// show what an HSM log shows. Digits travel as text: PIN and PAN as decimal characters, fill as
// hex characters (either case), one nibble each. Random fill is a parameter: the caller draws the
// bytes (FillRandom) and turns them into fill digits with FillFromRandomBytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ciphers/cipher_direction.h"
#include "payments/pin_block_refusal.h"
#include "tools/secret_bytes.h"

namespace tobri {

inline constexpr size_t PinBlockBytes = 8;      // formats 0 to 3
inline constexpr size_t AesPinBlockBytes = 16;  // format 4
inline constexpr size_t MinPinDigits = 4;
inline constexpr size_t MaxPinDigits = 12;
inline constexpr size_t MaxPanDigits = 19;       // ISO/IEC 7812-1
inline constexpr size_t Format4RandomBytes = 8;  // the PIN field's last half

// What a PIN block is made from. pan is read by formats 0, 3 and 4; fill by 1, 3 and 4 (format 1:
// any hex digits, the transaction field; format 3: A to F; format 4: 16 hex digits, the 8 random
// bytes), exactly PinBlockFillDigits of them. Formats 0 and 2 fill with F and take no fill.
struct PinBlockInput {
  int format = 0;
  std::string_view pin;
  std::string_view pan;
  std::string_view fill;
};

// Every step of making or reading a block. pan_field is empty for formats 1 and 2; pin_block, the
// clear block, is empty for format 4 (which XORs its PAN field only after a first encipherment);
// encrypted_pin_block is filled by the encrypting functions only.
struct PinBlockSteps {
  int format = -1;
  std::string pin;
  SecretBytes pin_field;
  std::vector<uint8_t> pan_field;
  SecretBytes pin_block;  // clear
  std::vector<uint8_t> encrypted_pin_block;
};

// How many fill digits format needs with a PIN of pin_digits digits: 14 - N for formats 1 and 3,
// 16 for format 4, 0 for formats 0 and 2 (and for a format or PIN length that cannot be).
size_t PinBlockFillDigits(int format, size_t pin_digits);

// How many random bytes FillFromRandomBytes needs for that fill: one a digit for formats 1 and 3,
// 8 for format 4.
size_t PinBlockRandomBytes(int format, size_t pin_digits);

// Fill digits from random bytes: format 1 takes each byte's low nibble (any hex digit), format 3
// maps each byte to A..F (byte mod 6, a slight bias the standard does not forbid), format 4 writes
// the bytes as 16 hex digits. Upper case; empty for formats 0 and 2 or an unknown format.
std::string FillFromRandomBytes(int format, std::span<const uint8_t> random);

// The PAN field. Formats 0 and 3: 0000 and the 12 rightmost PAN digits before the check digit,
// zeros on the left of a shorter PAN (2 to 19 digits taken). Format 4: the PAN length less 12 in
// one nibble (0 for 12 digits or fewer), the PAN right-justified in 12 digits or longer, zeros to
// 32 nibbles (1 to 19 digits taken). Other formats have none.
PinBlockRefusal MakePanField(int format, std::string_view pan, std::vector<uint8_t>& field);

// The PIN field, PAN field and clear block (formats 0 to 3), or the PIN and PAN fields (format 4).
PinBlockRefusal EncodePinBlock(const PinBlockInput& input, PinBlockSteps& steps);

// Format 4's encipherment of a 16-byte block in place under an AES key of 16, 24 or 32 bytes:
// kEncrypt takes the PIN field to AES(K, AES(K, PIN field) XOR PAN field), kDecrypt takes an
// enciphered block back to its PIN field. pan_field is 16 bytes (MakePanField, format 4). False,
// block untouched, for a key length AES does not take.
bool CryptFormat4PinField(std::span<const uint8_t> key, CipherDirection direction,
                          std::span<const uint8_t> pan_field, uint8_t block[AesPinBlockBytes]);

// EncodePinBlock, then formats 0 to 3 enciphered in one TDES ECB block under a two- or three-key
// key (16 or 24 bytes), format 4 as AES(K, AES(K, PIN field) XOR PAN field) under a key of 16, 24
// or 32 bytes.
PinBlockRefusal EncryptPinBlock(const PinBlockInput& input, std::span<const uint8_t> key,
                                PinBlockSteps& steps);

// Reads a clear block of 8 bytes (formats 0 to 3; pan is read for 0 and 3) or a format 4 PIN field
// of 16 bytes, checking all the standard lets a reader check: the control field, the PIN length
// 4 to 12, decimal PIN digits, fill F (formats 0 and 2), A to F (format 3), A (format 4). Any
// bytes may come in; a block that fails is refused with the first fault, reading left to right.
PinBlockRefusal DecodePinBlock(std::span<const uint8_t> block, std::string_view pan,
                               PinBlockSteps& steps);

// Deciphers an 8-byte block under triple DES and decodes it, or a 16-byte format 4 block under
// AES: the PIN field is the AES decipherment under K of (the block deciphered under K) XOR PAN
// field. steps.encrypted_pin_block keeps the input; pin_block is the deciphered block (formats 0 to
// 3).
PinBlockRefusal DecryptPinBlock(std::span<const uint8_t> key, std::span<const uint8_t> encrypted,
                                std::string_view pan, PinBlockSteps& steps);

}  // namespace tobri
