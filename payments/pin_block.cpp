// ISO 9564-1 PIN blocks (format 2 from ISO 9564-3), in the order the standard sets them out: the
// PAN field, the PIN field of each format, their combination and encipherment, then the reader's
// checks. Fields are built one nibble a byte and packed at the end, as the standard draws them.
#include "payments/pin_block.h"

#include <array>
#include <utility>

#include "ciphers/block_cipher.h"
#include "ciphers/bytes.h"
#include "tools/secret_bytes.h"
#include "tools/hex.h"

namespace tobri {
namespace {

constexpr size_t MaxFieldNibbles = 2 * AesPinBlockBytes;
constexpr size_t MinPanDigitsWithCheckDigit = 2;  // one account digit and the check digit
constexpr uint8_t FillF = 0xF;
constexpr uint8_t FillA = 0xA;

using Nibbles = std::array<uint8_t, MaxFieldNibbles>;

bool IsKnownFormat(int format) {
  return format >= 0 && format <= 4;
}

PinBlockRefusal Refuse(PinBlockFault fault, int format, unsigned value = 0) {
  PinBlockRefusal refusal;
  refusal.fault = fault;
  refusal.format = format;
  refusal.value = value;
  return refusal;
}

PinBlockRefusal RefuseLength(PinBlockFault fault, int format, size_t given, size_t minimum,
                             size_t maximum) {
  PinBlockRefusal refusal = Refuse(fault, format, static_cast<unsigned>(given));
  refusal.minimum = minimum;
  refusal.maximum = maximum;
  return refusal;
}

PinBlockRefusal RefuseCharacter(PinBlockFault fault, int format, size_t index, char c) {
  PinBlockRefusal refusal = Refuse(fault, format, static_cast<unsigned char>(c));
  refusal.position = index + 1;
  return refusal;
}

PinBlockRefusal RefuseNibble(PinBlockFault fault, int format, size_t digit, size_t nibble,
                             unsigned value) {
  PinBlockRefusal refusal = Refuse(fault, format, value);
  refusal.position = digit + 1;
  refusal.nibble = nibble + 1;
  return refusal;
}

// The first character of text that is no decimal digit, refused as fault; none: kNone.
PinBlockRefusal CheckDecimal(std::string_view text, PinBlockFault fault, int format) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return RefuseCharacter(fault, format, i, text[i]);
  }
  return {};
}

std::vector<uint8_t> PackNibbles(const Nibbles& nibbles, size_t count) {
  std::vector<uint8_t> bytes(count / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<uint8_t>(nibbles[2 * i] << 4 | nibbles[2 * i + 1]);
  }
  return bytes;
}

Nibbles UnpackNibbles(std::span<const uint8_t> bytes) {
  Nibbles nibbles{};
  for (size_t i = 0; i < bytes.size() && 2 * i + 1 < nibbles.size(); ++i) {
    nibbles[2 * i] = static_cast<uint8_t>(bytes[i] >> 4);
    nibbles[2 * i + 1] = static_cast<uint8_t>(bytes[i] & 0xF);
  }
  return nibbles;
}

// The PAN field of formats 0 and 3: pad digits 0000, then A1..A12, the 12 rightmost digits before
// the check digit (A12 just before it), right-justified with zeros on the left of a shorter PAN.
PinBlockRefusal MakeAccountField(int format, std::string_view pan, Nibbles& field) {
  if (pan.size() < MinPanDigitsWithCheckDigit || pan.size() > MaxPanDigits) {
    return RefuseLength(PinBlockFault::kPanLength, format, pan.size(), MinPanDigitsWithCheckDigit,
                        MaxPanDigits);
  }
  if (auto refusal = CheckDecimal(pan, PinBlockFault::kPanDigit, format)) return refusal;
  const std::string_view account = pan.substr(0, pan.size() - 1);
  const std::string_view digits = account.substr(account.size() > 12 ? account.size() - 12 : 0);
  field.fill(0);
  for (size_t i = 0; i < digits.size(); ++i) {
    field[PinBlockBytes * 2 - digits.size() + i] = static_cast<uint8_t>(digits[i] - '0');
  }
  return {};
}

// The PAN field of format 4: M, the PAN length less 12 (0 for 12 digits or fewer), then the whole
// PAN, right-justified in 12 digits with zeros on the left when shorter, then zeros to 32 nibbles.
PinBlockRefusal MakeFormat4PanField(std::string_view pan, Nibbles& field) {
  if (pan.empty() || pan.size() > MaxPanDigits) {
    return RefuseLength(PinBlockFault::kPanLength, 4, pan.size(), 1, MaxPanDigits);
  }
  if (auto refusal = CheckDecimal(pan, PinBlockFault::kPanDigit, 4)) return refusal;
  field.fill(0);
  field[0] = static_cast<uint8_t>(pan.size() > 12 ? pan.size() - 12 : 0);
  const size_t start = pan.size() < 12 ? 1 + 12 - pan.size() : 1;
  for (size_t i = 0; i < pan.size(); ++i) field[start + i] = static_cast<uint8_t>(pan[i] - '0');
  return {};
}

// The fill digits the caller gave, checked for count and for the values the format allows.
PinBlockRefusal CheckFill(int format, size_t pin_digits, std::string_view fill) {
  const size_t needed = PinBlockFillDigits(format, pin_digits);
  if (fill.size() != needed) {
    return RefuseLength(PinBlockFault::kFillLength, format, fill.size(), needed, needed);
  }
  for (size_t i = 0; i < fill.size(); ++i) {
    const int value = HexDigitValue(fill[i]);
    if (value < 0 || (format == 3 && value < FillA)) {
      return RefuseCharacter(PinBlockFault::kFillDigit, format, i, fill[i]);
    }
  }
  return {};
}

// The plain-text PIN field: control field C (the format), PIN length N, the PIN digits, then the
// format's fill to nibble 16; format 4 goes on with the 8 random bytes to nibble 32.
size_t MakePinField(const PinBlockInput& input, Nibbles& field) {
  const size_t n = input.pin.size();
  field.fill(0);
  field[0] = static_cast<uint8_t>(input.format);
  field[1] = static_cast<uint8_t>(n);
  for (size_t i = 0; i < n; ++i) field[2 + i] = static_cast<uint8_t>(input.pin[i] - '0');
  const size_t fill_start = 2 + n;
  for (size_t i = fill_start; i < 2 * PinBlockBytes; ++i) {
    switch (input.format) {
      case 1:
      case 3:
        field[i] = static_cast<uint8_t>(HexDigitValue(input.fill[i - fill_start]));
        break;
      case 4:
        field[i] = FillA;
        break;
      default:
        field[i] = FillF;
    }
  }
  if (input.format != 4) return 2 * PinBlockBytes;
  for (size_t i = 0; i < 2 * Format4RandomBytes; ++i) {
    field[2 * PinBlockBytes + i] = static_cast<uint8_t>(HexDigitValue(input.fill[i]));
  }
  return 2 * AesPinBlockBytes;
}

// One block (8 or 16 bytes) through the cipher in place; false for a key length it does not take.
bool CryptOneBlock(const BlockCipher& cipher, std::span<const uint8_t> key,
                   CipherDirection direction, uint8_t* block) {
  CipherSchedule schedule;
  if (!cipher.prepare_key(key.data(), key.size(), schedule)) return false;
  CryptBlocks(cipher, schedule, direction, block, block, 1);
  return true;
}

PinBlockRefusal RefuseKey(int format, size_t key_bytes) {
  return format == 4 ? RefuseLength(PinBlockFault::kKeyLength, 4, key_bytes, 16, 32)
                     : RefuseLength(PinBlockFault::kKeyLength, format, key_bytes, 16, 24);
}

// Format 1's fill is the transaction field and may hold any value.
bool FillAllowed(int format, uint8_t fill) {
  switch (format) {
    case 0:
    case 2:
      return fill == FillF;
    case 3:
      return fill >= FillA;
    case 4:
      return fill == FillA;
    default:
      return true;
  }
}

// The reader's checks on the nibbles after the control field, which the caller has checked.
PinBlockRefusal CheckPinField(int format, const Nibbles& field, std::string& pin) {
  const size_t n = field[1];
  if (n < MinPinDigits || n > MaxPinDigits) {
    return RefuseLength(PinBlockFault::kPinLengthField, format, n, MinPinDigits, MaxPinDigits);
  }
  for (size_t i = 0; i < n; ++i) {
    if (field[2 + i] > 9) {
      return RefuseNibble(PinBlockFault::kPinDigitField, format, i, 2 + i, field[2 + i]);
    }
  }
  for (size_t i = 2 + n; i < 2 * PinBlockBytes; ++i) {
    if (!FillAllowed(format, field[i])) {
      return RefuseNibble(PinBlockFault::kFillDigitField, format, i - 2 - n, i, field[i]);
    }
  }
  pin.clear();
  for (size_t i = 0; i < n; ++i) pin.push_back(static_cast<char>('0' + field[2 + i]));
  return {};
}

}  // namespace

size_t PinBlockFillDigits(int format, size_t pin_digits) {
  if (pin_digits < MinPinDigits || pin_digits > MaxPinDigits) return 0;
  if (format == 1 || format == 3) return 2 * PinBlockBytes - 2 - pin_digits;
  return format == 4 ? 2 * Format4RandomBytes : 0;
}

size_t PinBlockRandomBytes(int format, size_t pin_digits) {
  return format == 4 && PinBlockFillDigits(format, pin_digits) != 0
             ? Format4RandomBytes
             : PinBlockFillDigits(format, pin_digits);
}

std::string FillFromRandomBytes(int format, std::span<const uint8_t> random) {
  std::string fill;
  for (uint8_t byte : random) {
    switch (format) {
      case 1:
        fill.push_back(HexDigit(byte));
        break;
      case 3:
        fill.push_back(HexDigit(FillA + byte % 6u));
        break;
      case 4:
        fill.push_back(HexDigit(byte >> 4u));
        fill.push_back(HexDigit(byte));
        break;
      default:
        return {};
    }
  }
  return fill;
}

PinBlockRefusal MakePanField(int format, std::string_view pan, std::vector<uint8_t>& field) {
  Nibbles nibbles{};
  if (format == 4) {
    if (auto refusal = MakeFormat4PanField(pan, nibbles)) return refusal;
    field = PackNibbles(nibbles, 2 * AesPinBlockBytes);
  } else if (format == 0 || format == 3) {
    if (auto refusal = MakeAccountField(format, pan, nibbles)) return refusal;
    field = PackNibbles(nibbles, 2 * PinBlockBytes);
  } else {
    field.clear();
  }
  return {};
}

PinBlockRefusal EncodePinBlock(const PinBlockInput& input, PinBlockSteps& steps) {
  const int format = input.format;
  if (!IsKnownFormat(format))
    return Refuse(PinBlockFault::kFormat, -1, static_cast<unsigned>(format));
  if (input.pin.size() < MinPinDigits || input.pin.size() > MaxPinDigits) {
    return RefuseLength(PinBlockFault::kPinLength, format, input.pin.size(), MinPinDigits,
                        MaxPinDigits);
  }
  if (auto refusal = CheckDecimal(input.pin, PinBlockFault::kPinDigit, format)) return refusal;
  std::vector<uint8_t> pan_field;
  if (auto refusal = MakePanField(format, input.pan, pan_field)) return refusal;
  if (auto refusal = CheckFill(format, input.pin.size(), input.fill)) return refusal;

  Nibbles pin_nibbles{};
  const size_t nibbles = MakePinField(input, pin_nibbles);
  steps = PinBlockSteps{};
  steps.format = format;
  steps.pin = input.pin;
  steps.pin_field = PackNibbles(pin_nibbles, nibbles);
  steps.pan_field = std::move(pan_field);
  if (format == 4) return {};
  // Formats 0 and 3 add the PAN field modulo 2; formats 1 and 2 are the PIN field itself.
  steps.pin_block = steps.pin_field;
  if (!steps.pan_field.empty()) {
    XorBytes(steps.pin_block.data(), steps.pan_field.data(), steps.pin_block.data(), PinBlockBytes);
  }
  return {};
}

bool CryptFormat4PinField(std::span<const uint8_t> key, CipherDirection direction,
                          std::span<const uint8_t> pan_field, uint8_t block[AesPinBlockBytes]) {
  CipherSchedule schedule;
  if (!AesCipher.prepare_key(key.data(), key.size(), schedule)) return false;
  // Two passes with the PAN field between them, so that the PAN changes the whole block.
  CryptBlocks(AesCipher, schedule, direction, block, block, 1);
  XorBytes(block, pan_field.data(), block, AesPinBlockBytes);
  CryptBlocks(AesCipher, schedule, direction, block, block, 1);
  WipeBytes(&schedule, sizeof schedule);
  return true;
}

PinBlockRefusal EncryptPinBlock(const PinBlockInput& input, std::span<const uint8_t> key,
                                PinBlockSteps& steps) {
  PinBlockSteps encoded;
  if (auto refusal = EncodePinBlock(input, encoded)) return refusal;
  if (input.format == 4) {
    SecretBytes block = encoded.pin_field;
    if (!CryptFormat4PinField(key, kEncrypt, encoded.pan_field, block.data()))
      return RefuseKey(4, key.size());
    encoded.encrypted_pin_block.assign(block.begin(), block.end());
  } else {
    SecretBytes block = encoded.pin_block;
    if (!CryptOneBlock(TripleDesCipher, key, kEncrypt, block.data())) {
      return RefuseKey(input.format, key.size());
    }
    encoded.encrypted_pin_block.assign(block.begin(), block.end());
  }
  steps = std::move(encoded);
  return {};
}

PinBlockRefusal DecodePinBlock(std::span<const uint8_t> block, std::string_view pan,
                               PinBlockSteps& steps) {
  if (block.size() != PinBlockBytes && block.size() != AesPinBlockBytes) {
    return RefuseLength(PinBlockFault::kBlockLength, -1, block.size(), PinBlockBytes,
                        AesPinBlockBytes);
  }
  Nibbles field = UnpackNibbles(block);
  // The PAN field starts with zero nibbles, so the control field reads the same before the XOR.
  const int format = field[0];
  const bool wide = block.size() == AesPinBlockBytes;
  if (wide ? format != 4 : format > 3) {
    PinBlockRefusal refusal = Refuse(PinBlockFault::kControlField, -1, field[0]);
    refusal.minimum = wide ? 4 : 0;
    refusal.maximum = wide ? 4 : 3;
    return refusal;
  }
  PinBlockSteps decoded;
  decoded.format = format;
  if (format == 0 || format == 3) {
    Nibbles pan_field{};
    if (auto refusal = MakeAccountField(format, pan, pan_field)) return refusal;
    for (size_t i = 0; i < 2 * PinBlockBytes; ++i) field[i] ^= pan_field[i];
    decoded.pan_field = PackNibbles(pan_field, 2 * PinBlockBytes);
  }
  if (auto refusal = CheckPinField(format, field, decoded.pin)) return refusal;
  decoded.pin_field = PackNibbles(field, 2 * block.size());
  if (!wide) decoded.pin_block.assign(block.begin(), block.end());
  steps = std::move(decoded);
  return {};
}

PinBlockRefusal DecryptPinBlock(std::span<const uint8_t> key, std::span<const uint8_t> encrypted,
                                std::string_view pan, PinBlockSteps& steps) {
  SecretBytes block(encrypted.begin(), encrypted.end());
  std::vector<uint8_t> pan_field;
  if (block.size() == PinBlockBytes) {
    if (!CryptOneBlock(TripleDesCipher, key, kDecrypt, block.data())) {
      return RefuseKey(-1, key.size());
    }
  } else if (block.size() == AesPinBlockBytes) {
    if (auto refusal = MakePanField(4, pan, pan_field)) return refusal;
    if (!CryptFormat4PinField(key, kDecrypt, pan_field, block.data()))
      return RefuseKey(4, key.size());
  } else {
    return RefuseLength(PinBlockFault::kBlockLength, -1, block.size(), PinBlockBytes,
                        AesPinBlockBytes);
  }
  PinBlockSteps decoded;
  if (auto refusal = DecodePinBlock(block, pan, decoded)) return refusal;
  if (!pan_field.empty()) decoded.pan_field = std::move(pan_field);
  decoded.encrypted_pin_block.assign(encrypted.begin(), encrypted.end());
  steps = std::move(decoded);
  return {};
}

}  // namespace tobri
