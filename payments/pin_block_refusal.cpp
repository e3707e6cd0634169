// The sentences a page shows for a refused PIN block: what was expected, then what was given.
#include "payments/pin_block_refusal.h"

#include <string>

#include "payments/refusal_words.h"
#include "tools/hex.h"

namespace tobri {
namespace {

// Decimal text for counts, positions and lengths, which PinBlockRefusal stores as size_t.
std::string Number(size_t n) {
  return std::to_string(n);
}

// A nibble as its hex digit, with its decimal value when that differs: "7", "D (13)".
std::string Nibble(unsigned value) {
  std::string text(1, HexDigit(value));
  if (value > 9) text += " (" + Number(value) + ")";
  return text;
}

std::string FormatName(int format) {
  return "format " + std::to_string(format);
}

// Formats 0 and 2 give their own number, since both fill with F. Format 1, and any other value,
// falls to the default because format 1's fill is the transaction field and may hold any hex
// digit.
std::string FillRule(int format) {
  switch (format) {
    case 0:
    case 2:
      return FormatName(format) + " fills with F";
    case 3:
      return "format 3 fills with A to F";
    case 4:
      return "format 4 fills with A";
    default:
      return "the fill is hex digits 0 to F";
  }
}

// RefuseLength sets minimum and maximum both to the needed count. Once the PIN length has passed,
// that count is zero only for formats 0 and 2, so a maximum of 0 means the format takes no fill at
// all.
std::string DescribeFillLength(const PinBlockRefusal& r) {
  if (r.maximum == 0) {
    return "Format " + Number(static_cast<size_t>(r.format)) +
           " fills with F and takes no fill digits; " + CountGiven(r.value) + ".";
  }
  // Format 4 always needs 16 digits. Formats 1 and 3 need 14 less the PIN length: a 4-digit PIN in
  // format 3 needs 10.
  std::string what =
      r.format == 4
          ? "Format 4 needs " + Number(r.maximum) + " fill digits (its 8 random bytes in hex)"
          : "With this PIN, format " + Number(static_cast<size_t>(r.format)) + " needs " +
                Number(r.maximum) + " fill digits";
  return what + "; " + CountGiven(r.value) + ".";
}

// The key fault carries no cipher, so the maximum tells them apart. RefuseKey sets 32 only for
// format 4 (AES) and 24 for formats 0 to 3 (triple DES).
std::string DescribeKeyLength(const PinBlockRefusal& r) {
  if (r.maximum == 32) {
    return "A format 4 key is an AES key of 16, 24 or 32 bytes; " + CountGiven(r.value) + ".";
  }
  return "A key for formats 0 to 3 is a triple DES key of 16 or 24 bytes; " + CountGiven(r.value) +
         ".";
}

// DecodePinBlock sets minimum to 4 only for a 16-byte block. For an 8-byte block it sets minimum 0
// and maximum 3.
std::string DescribeControlField(const PinBlockRefusal& r) {
  if (r.minimum == 4) {
    return "The control field of the 16-byte block is " + Nibble(r.value) +
           "; a 16-byte block is format 4 and has 4 there.";
  }
  return "The control field of the PIN block is " + Nibble(r.value) +
         "; an 8-byte block is format 0, 1, 2 or 3.";
}

}  // namespace

// The sentence states the rule first and then what was given, using the fields that the refusing
// function filled for that fault.
std::string DescribePinBlockRefusal(const PinBlockRefusal& r) {
  switch (r.fault) {
    case PinBlockFault::kNone:
      return {};
    case PinBlockFault::kFormat:
      // The requested format was stored as unsigned. Casting it back to int shows a negative
      // request, such as -1, as -1 rather than as a large number.
      return "The PIN block formats are 0, 1, 2, 3 and 4; format " +
             std::to_string(static_cast<int>(r.value)) + " was asked for.";
    case PinBlockFault::kPinLength:
      return "A PIN has 4 to 12 digits; " + CountGiven(r.value) + ".";
    case PinBlockFault::kPinDigit:
      return "Character " + Number(r.position) + " of the PIN is " + CharacterAsTyped(r.value) +
             "; a PIN has decimal digits only.";
    case PinBlockFault::kPanLength:
      // The limits come from the refusal: 2 to 19 digits for formats 0 and 3, which need a check
      // digit after the account digits, and 1 to 19 for format 4.
      return "The PAN for " + FormatName(r.format) + " has " + Number(r.minimum) + " to " +
             Number(r.maximum) + " digits; " + CountGiven(r.value) + ".";
    case PinBlockFault::kPanDigit:
      return "Character " + Number(r.position) + " of the PAN is " + CharacterAsTyped(r.value) +
             "; a PAN has decimal digits only.";
    case PinBlockFault::kFillLength:
      return DescribeFillLength(r);
    case PinBlockFault::kFillDigit:
      return "Character " + Number(r.position) + " of the fill is " + CharacterAsTyped(r.value) +
             "; " + FillRule(r.format) + ".";
    case PinBlockFault::kKeyLength:
      return DescribeKeyLength(r);
    case PinBlockFault::kBlockLength:
      return "A PIN block has 8 bytes (formats 0 to 3) or 16 (format 4); " + CountGiven(r.value) +
             ".";
    case PinBlockFault::kControlField:
      return DescribeControlField(r);
    case PinBlockFault::kPinLengthField:
      return "The PIN length field of the " + FormatName(r.format) + " block is " +
             Nibble(r.value) + "; a PIN has 4 to 12 digits.";
    case PinBlockFault::kPinDigitField:
      // Position counts PIN digits from 1, and nibble counts from the block's first nibble, so PIN
      // digit 1 sits at nibble 3.
      return "PIN digit " + Number(r.position) + " of the PIN block (nibble " + Number(r.nibble) +
             ") is " + Nibble(r.value) + "; PIN digits are 0 to 9.";
    case PinBlockFault::kFillDigitField:
      // Position counts fill digits from 1, just after the last PIN digit. Fill digit 3 after a
      // 4-digit PIN is nibble 9 of the block.
      return "Fill digit " + Number(r.position) + " of the PIN block (nibble " + Number(r.nibble) +
             ") is " + Nibble(r.value) + "; " + FillRule(r.format) + ".";
  }
  // Reached only for a fault value outside the enumeration.
  return {};
}

}  // namespace tobri
