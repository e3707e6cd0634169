// PIN translation as a composition of the PIN block engine: DecryptPinBlock reads the incoming
// block with every check the standard allows, EncryptPinBlock writes the new one. What lies
// between is the translation's own rules: which pairs of formats may meet, and which keys.
#include "payments/pin_translation.h"

#include <utility>

#include "payments/pin_block.h"
#include "payments/refusal_words.h"

namespace tobri {
namespace {

// Key lengths in bytes. 16 and 24 serve both triple DES and AES, and 32 serves only AES.
constexpr size_t TdesKeyBytes2 = 16;
constexpr size_t TdesKeyBytes3 = 24;
constexpr size_t AesKeyBytes256 = 32;

// Format 2 is not a translation target. An incoming format 2 block is read by DecryptPinBlock but
// refused by ReadIncoming.
bool IsTranslationFormat(int format) {
  return format == 0 || format == 1 || format == 3 || format == 4;
}

// Formats 0, 3 and 4 mix the PAN into the block; 1 and 2 carry none.
bool IsPanBound(int format) {
  return format == 0 || format == 3 || format == 4;
}

// Formats 0, 1 and 3 accept 16 or 24 bytes. Format 4 also accepts 32, since AES takes 16, 24 or
// 32.
bool KeyFitsFormat(int format, size_t key_bytes) {
  return key_bytes == TdesKeyBytes2 || key_bytes == TdesKeyBytes3 ||
         (format == 4 && key_bytes == AesKeyBytes256);
}

// given carries a key or block length for the faults whose wording reports one; it is 0 otherwise.
PinTranslationRefusal Refuse(PinTranslationFault fault, int format, int to_format,
                             size_t given = 0) {
  PinTranslationRefusal refusal;
  refusal.fault = fault;
  refusal.format = format;
  refusal.to_format = to_format;
  refusal.given = given;
  return refusal;
}

// The format is taken from the block refusal, so it stays -1 when that fault arose before a format
// was known, as with a wrong block length.
PinTranslationRefusal RefuseBlock(PinTranslationFault fault, const PinBlockRefusal& block,
                                  int to_format) {
  PinTranslationRefusal refusal = Refuse(fault, block.format, to_format);
  refusal.block = block;
  return refusal;
}

// The clear PIN and fields of a read or written block are secrets: wiped before they are freed.
void WipeSteps(PinBlockSteps& steps) {
  WipeBytes(steps.pin.data(), steps.pin.size());
  WipeBytes(steps.pin_field.data(), steps.pin_field.size());
  WipeBytes(steps.pan_field.data(), steps.pan_field.size());
  WipeBytes(steps.pin_block.data(), steps.pin_block.size());
}

// The clear block as a page shows it: the 8-byte block, or format 4's 16-byte PIN field.
SecretBytes ClearBlock(const PinBlockSteps& steps) {
  // Format 4 leaves pin_block empty, so its PIN field stands in. Either way a copy is made, so the
  // source can be wiped afterwards.
  return steps.format == 4 ? SecretBytes(steps.pin_field) : SecretBytes(steps.pin_block);
}

// The target format is checked before anything is deciphered, so a bad target costs no key use.
// Rules about which formats may meet run only after the block has decoded cleanly, when
// steps.format is known.
PinTranslationRefusal ReadIncoming(const PinTranslationInput& input, PinBlockSteps& steps) {
  const int to = input.to_format;
  if (!IsTranslationFormat(to)) return Refuse(PinTranslationFault::kToFormat, -1, to);
  const PinBlockRefusal read =
      DecryptPinBlock(input.key, input.encrypted_pin_block, input.pan, steps);
  if (read) {
    // An 8-byte block whose control field reads 4 is a format 4 block under the wrong cipher.
    if (input.encrypted_pin_block.size() == PinBlockBytes &&
        read.fault == PinBlockFault::kControlField && read.value == 4) {
      return Refuse(PinTranslationFault::kFormat4UnderTdes, 4, to);
    }
    return RefuseBlock(PinTranslationFault::kIncoming, read, to);
  }
  // DecodePinBlock reads format 2 like any 8-byte block. The refusal here is the translation's own
  // rule.
  if (steps.format == 2) return Refuse(PinTranslationFault::kFormat2Incoming, 2, to);
  // A PAN-bound block may not go to format 1, which drops the PAN. Going from 1 to 0, 3 or 4 is
  // allowed, given a PAN.
  if (IsPanBound(steps.format) && to == 1) {
    return Refuse(PinTranslationFault::kPanBoundToFormat1, steps.format, to);
  }
  return {};
}

}  // namespace

// translation is replaced only on success, so on refusal the caller's value stays as it was. The
// steps are wiped in both cases.
PinTranslationRefusal ReadIncomingPinBlock(const PinTranslationInput& input,
                                           PinTranslation& translation) {
  PinBlockSteps steps;
  PinTranslationRefusal refusal = ReadIncoming(input, steps);
  if (!refusal) {
    translation = PinTranslation{};
    translation.format = steps.format;
    translation.pin_digits = steps.pin.size();
    translation.pin_block = ClearBlock(steps);
  }
  WipeSteps(steps);
  return refusal;
}

PinTranslationRefusal TranslatePinBlock(const PinTranslationInput& input,
                                        PinTranslation& translation) {
  PinBlockSteps incoming;
  PinBlockSteps written;
  const int to = input.to_format;
  // An empty to_pan reuses the incoming PAN. Translating format 0 to format 3 without a new PAN
  // therefore binds the new block to the same account.
  const std::string_view to_pan = input.to_pan.empty() ? input.pan : input.to_pan;
  PinTranslationRefusal refusal = ReadIncoming(input, incoming);
  // The target key is checked here, before EncryptPinBlock, so the refusal names the translation's
  // key rather than a block key.
  if (!refusal && !KeyFitsFormat(to, input.to_key.size())) {
    refusal = Refuse(PinTranslationFault::kToKeyLength, incoming.format, to, input.to_key.size());
  }
  if (!refusal && IsPanBound(to) && to_pan.empty()) {
    refusal = Refuse(PinTranslationFault::kNoPan, incoming.format, to);
  }
  if (!refusal) {
    // The fill goes through unchanged. EncryptPinBlock checks its length against the incoming
    // PIN's digit count, so a caller must size it for that PIN: a 6-digit PIN going to format 3
    // needs 8 fill digits.
    const PinBlockInput block{to, incoming.pin, to_pan, input.fill};
    if (const PinBlockRefusal write = EncryptPinBlock(block, input.to_key, written)) {
      refusal = RefuseBlock(PinTranslationFault::kNewBlock, write, to);
      // The block refusal carries the target format. This puts the incoming format back, to match
      // the other translation faults.
      refusal.format = incoming.format;
    }
  }
  if (!refusal) {
    translation = PinTranslation{};
    translation.format = incoming.format;
    translation.pin_digits = incoming.pin.size();
    translation.pin_block = ClearBlock(incoming);
    translation.to_pin_block = ClearBlock(written);
    translation.translated_pin_block = std::move(written.encrypted_pin_block);
  }
  // Both step sets are wiped on every path, including refusals partway through, since either may
  // hold the clear PIN.
  WipeSteps(incoming);
  WipeSteps(written);
  return refusal;
}

// The checks run in order: key length for the key kind, then block length, then whether the block
// length fits the cipher. A 16-byte triple DES key with a 16-byte block passes the first two and
// is refused as kBlockUnderTdesPinKey.
PinTranslationRefusal CheckPinKeyTakesBlock(std::span<const uint8_t> pin_key, PinKeyKind kind,
                                            size_t block_bytes) {
  const bool aes = kind == PinKeyKind::kAes;
  // Format 4 and format 0 serve here only to pick the AES or triple DES key lengths.
  if (!KeyFitsFormat(aes ? 4 : 0, pin_key.size())) {
    return Refuse(PinTranslationFault::kPinKeyLength, aes ? 4 : -1, -1, pin_key.size());
  }
  if (block_bytes != PinBlockBytes && block_bytes != AesPinBlockBytes) {
    PinBlockRefusal length;
    length.fault = PinBlockFault::kBlockLength;
    length.value = static_cast<unsigned>(block_bytes);
    length.minimum = PinBlockBytes;
    length.maximum = AesPinBlockBytes;
    // A block refusal is built by hand so that DescribePinTranslationRefusal can reuse the block
    // wording for the length fault.
    return RefuseBlock(PinTranslationFault::kIncoming, length, -1);
  }
  if (!aes && block_bytes == AesPinBlockBytes) {
    return Refuse(PinTranslationFault::kBlockUnderTdesPinKey, 4, -1, block_bytes);
  }
  if (aes && block_bytes == PinBlockBytes) {
    return Refuse(PinTranslationFault::kBlockUnderAesPinKey, -1, -1, block_bytes);
  }
  return {};
}

std::string DescribePinTranslationRefusal(const PinTranslationRefusal& r) {
  const std::string from = "format " + std::to_string(r.format);
  const std::string to = "format " + std::to_string(r.to_format);
  switch (r.fault) {
    case PinTranslationFault::kNone:
      return {};
    case PinTranslationFault::kToFormat:
      return "A PIN block is translated to format 0, 1, 3 or 4; " + to + " was asked for.";
    case PinTranslationFault::kIncoming:
    case PinTranslationFault::kNewBlock:
      // The block's own refusal already words these faults in full, whether they came from reading
      // the old block or writing the new one.
      return DescribePinBlockRefusal(r.block);
    case PinTranslationFault::kFormat2Incoming:
      return "The incoming block is format 2, which ISO 9564-3 keeps between terminal and card; "
             "it is not translated.";
    case PinTranslationFault::kFormat4UnderTdes:
      return "The 8-byte block deciphers to control field 4 under the triple DES key; format 4 is "
             "enciphered under AES only, in 16-byte blocks.";
    case PinTranslationFault::kPanBoundToFormat1:
      return "A " + from +
             " block is bound to its PAN and is never translated to format 1, "
             "which carries none.";
    case PinTranslationFault::kToKeyLength:
      if (r.to_format == 4) {
        return "The new key for format 4 is an AES key of 16, 24 or 32 bytes; " +
               CountGiven(r.given) + ".";
      }
      return "The new key for " + to + " is a triple DES key of 16 or 24 bytes; " +
             CountGiven(r.given) + ".";
    case PinTranslationFault::kNoPan:
      return "The new " + to + " block is bound to a PAN, and neither the new PAN nor the " +
             "incoming block's was given.";
    case PinTranslationFault::kBlockUnderTdesPinKey:
      return "A triple DES PIN key reads 8-byte blocks (formats 0, 1, 3); this block has 16 "
             "bytes, and format 4 is enciphered under AES only.";
    case PinTranslationFault::kBlockUnderAesPinKey:
      return "An AES PIN key reads 16-byte format 4 blocks; this block has 8 bytes, and formats "
             "0, 1 and 3 are enciphered under triple DES only.";
    case PinTranslationFault::kPinKeyLength:
      // CheckPinKeyTakesBlock sets format 4 only for an AES key, and that marker chooses the
      // wording here.
      if (r.format == 4) {
        return "An AES PIN key has 16, 24 or 32 bytes; " + CountGiven(r.given) + ".";
      }
      return "A triple DES PIN key has 16 or 24 bytes; " + CountGiven(r.given) + ".";
  }
  // Reached only for a fault value outside the enumeration.
  return {};
}

}  // namespace tobri
