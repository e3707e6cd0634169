// The built-in layouts as tables: one row an element, the layout-wide choices beside them.
#pragma once

#include <cstdint>
#include <span>

#include "iso8583/iso8583_spec.h"

namespace tobri {

// An element of a built-in table. `type`: 'a' text (ascii), 'n' numeric text (pad 0 on the left),
// 'b' binary, 't' binary read as TLV; `max` of a binary element in bytes. `prefix` is the number
// of length digits, 0 for a fixed element.
struct Iso8583BuiltinRow {
  uint8_t number;
  char type;
  uint8_t prefix;
  uint16_t max;
  const char* description;
};

struct Iso8583BuiltinTable {
  const char* name;
  const char* description;
  Iso8583Encoding mti;
  bool hex_bitmap;
  Iso8583Encoding binary;  // binary, or hex for the all-ASCII layouts
  Iso8583Encoding prefix;  // every length prefix's encoding
  std::span<const Iso8583BuiltinRow> rows;
  // The elements packed as BCD digits (pad 0 on the left), track 2 (35) as binary nibbles
  // (pad F on the right); null when none is.
  bool (*bcd)(int number);
};

const Iso8583BuiltinTable& Iso8583BuiltinTableOf(Iso8583BuiltinSpec which);

}  // namespace tobri
