/*
 * Builds the built-in layouts from their row tables and does the length arithmetic the codec
 * relies on: how many bytes a length prefix takes, the most it can say, and how a counted length
 * turns into shown characters and data bytes. BuiltinIso8583Spec copies each table row into the
 * field array at its element number, picking the element's encoding from the table's bcd test, the
 * row's type and the table's binary encoding. Numbers with no row keep a default field, which is
 * not present.
 */
#include "iso8583/iso8583_spec.h"

#include <algorithm>

#include "iso8583/iso8583_builtin_tables.h"

namespace tobri {

namespace {

// True for a bcd or binary element counted in bytes, which shows two digits for each byte: a
// binary element of length 8 shows 16 characters.
bool CountsBytesTwice(const Iso8583Field& field) {
  return !field.nibbles &&
         (field.encoding == Iso8583Encoding::kBcd || field.encoding == Iso8583Encoding::kBinary);
}

// A binary element written as hex characters: two a byte, as many as its prefix can say (an
// even number).
size_t HexMax(const Iso8583Field& field, size_t bytes) {
  if (field.prefix == Iso8583Prefix::kFixed) return 2 * bytes;
  const size_t limit = Iso8583PrefixLimit(field.prefix, field.prefix_encoding);
  // The cap is kept even so that whole bytes fit: an LLL ascii prefix (limit 999) with a row of
  // 512 bytes gives min(1024, 998) = 998.
  return std::min(2 * bytes, limit - limit % 2);
}

// The first branch that matches decides. A number the table's bcd test accepts becomes bcd nibbles
// padded left with '0'. In a table with a bcd test, element 35 becomes binary counted in nibbles
// and padded right with 'F'. Type 'n' keeps ascii with left '0' padding. 'b' and 't' take the
// table's binary encoding, and 't' also reads as TLV. Any other type stays ascii with no pad.
Iso8583Field BuiltinField(const Iso8583BuiltinTable& table, const Iso8583BuiltinRow& row) {
  Iso8583Field field;
  field.present = true;
  field.description = row.description;
  field.prefix = static_cast<Iso8583Prefix>(row.prefix);
  field.prefix_encoding = table.prefix;
  field.max = row.max;
  field.mask = Iso8583MaskedByDefault(row.number);
  if (table.bcd != nullptr && table.bcd(row.number)) {
    field.encoding = Iso8583Encoding::kBcd;
    field.nibbles = true;
    field.pad = Iso8583Pad{true, '0'};
  } else if (table.bcd != nullptr && row.number == 35) {
    field.encoding = Iso8583Encoding::kBinary;
    field.nibbles = true;
    field.pad = Iso8583Pad{false, 'F'};
  } else if (row.type == 'n') {
    field.pad = Iso8583Pad{true, '0'};
  } else if (row.type == 'b' || row.type == 't') {
    field.encoding = table.binary;
    // When the table writes binary as hex characters, max becomes a count of characters, so a
    // fixed row of 8 bytes gets a max of 16.
    if (table.binary == Iso8583Encoding::kHex) field.max = HexMax(field, row.max);
    if (row.type == 't') field.subfields = Iso8583Subfields::kTlv;
  }
  return field;
}

}  // namespace

Iso8583Spec BuiltinIso8583Spec(Iso8583BuiltinSpec which) {
  const Iso8583BuiltinTable& table = Iso8583BuiltinTableOf(which);
  Iso8583Spec spec;
  spec.name = table.name;
  spec.description = table.description;
  spec.mti = table.mti;
  spec.hex_bitmap = table.hex_bitmap;
  for (const Iso8583BuiltinRow& row : table.rows)
    spec.fields[row.number] = BuiltinField(table, row);
  return spec;
}

bool Iso8583MaskedByDefault(int number) {
  return number == 2 || number == 34 || number == 35 || number == 36 || number == 45;
}

size_t Iso8583PrefixLimit(Iso8583Prefix prefix, Iso8583Encoding prefix_encoding) {
  const int digits = static_cast<int>(prefix);
  // A binary prefix of up to two digits is one byte (255), otherwise two bytes (65,535). Any other
  // prefix gives 10^digits − 1, so LLL gives 999.
  if (prefix_encoding == Iso8583Encoding::kBinary) return digits <= 2 ? 255 : 65535;
  size_t limit = 1;
  for (int i = 0; i < digits; ++i) limit *= 10;
  return limit - 1;
}

size_t Iso8583PrefixBytes(Iso8583Prefix prefix, Iso8583Encoding prefix_encoding) {
  const size_t digits = static_cast<size_t>(prefix);
  // A fixed element has no prefix. Bcd and binary prefixes fit one or two digits in one byte and
  // three or four in two bytes. A text prefix takes one byte per digit, so an ascii LLL prefix
  // takes 3 bytes.
  if (digits == 0) return 0;
  if (prefix_encoding == Iso8583Encoding::kBcd || prefix_encoding == Iso8583Encoding::kBinary)
    return digits <= 2 ? 1 : 2;
  return digits;
}

size_t Iso8583ShownLength(const Iso8583Field& field, size_t length) {
  return CountsBytesTwice(field) ? 2 * length : length;
}

size_t Iso8583DataBytes(const Iso8583Field& field, size_t length) {
  // Nibble counts round up to whole bytes: 19 nibbles take 10 bytes.
  return field.nibbles ? (length + 1) / 2 : length;
}

std::string_view Iso8583EncodingName(Iso8583Encoding encoding) {
  switch (encoding) {
    case Iso8583Encoding::kAscii:
      return "ascii";
    case Iso8583Encoding::kEbcdic:
      return "ebcdic";
    case Iso8583Encoding::kBcd:
      return "bcd";
    case Iso8583Encoding::kBinary:
      return "binary";
    case Iso8583Encoding::kHex:
      return "hex";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

}  // namespace tobri
