// ISO 8583 messages under a layout (iso8583_spec.h): decoding into the MTI, the bitmaps and the
// data elements with the text that shows them, encoding from the elements' values, and the data a
// MAC in element 64, 128 or 192 covers. Each call gives one result, which holds either the outcome
// or the one sentence that refuses the input (naming the field and the offset where there is one);
// offsets count bytes from 0, from the first byte of the message as given (its length header
// included).
//
// The decoded text is one line per item:
//   HEADER <header>            only for a layout with a header
//   MTI <mti>
//   BITMAP <bitmap>            every bitmap present, in upper-case hex
//   NNN (LEN) VALUE  Name      one line per element, ascending
//     ID (LEN) VALUE  Name     its positional subfields, or its BER-TLV objects as RenderTlv
//                              writes them, two spaces deeper
// With masking, the values of the elements the layout marks (PAN and tracks by default) keep their
// first 6 and last 4 characters when longer than 10, only the last 4 otherwise; inside TLV
// subfields the values of 5A, 56, 57 and 9F6B are masked the same way on their hex digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "iso8583/iso8583_spec.h"

namespace tobri {

// The framing before the message: none, 2 bytes big-endian, or 4 ASCII digits, holding the number
// of bytes after it.
enum class Iso8583LengthHeader { kNone, kBinary2, kAscii4 };

struct Iso8583Element {
  int number = 0;
  size_t offset = 0;       // of its length prefix, or of its data for a fixed element
  size_t data_offset = 0;  // of its data
  size_t end = 0;          // one past its last byte
  size_t length = 0;       // as the message counts it (the prefix's value, or the fixed length)
  std::string value;       // as shown, unmasked
};

struct Iso8583Decoding {
  std::string refusal;  // empty when decoded; then nothing else is set
  std::string header;   // text, or upper-case hex for a binary header; empty without one
  std::string mti;
  std::string bitmap;  // every bitmap present, primary first, upper-case hex
  std::string decoded;
  size_t mti_offset = 0;
  std::vector<size_t> bitmap_offsets;  // of each bitmap present
  std::vector<Iso8583Element> elements;
  size_t end = 0;  // one past the last element: the message's length
  bool ok() const { return refusal.empty(); }
};

Iso8583Decoding DecodeIso8583(const Iso8583Spec& spec, std::span<const uint8_t> message,
                              Iso8583LengthHeader length_header, bool mask);

struct Iso8583FieldValue {
  int number = 0;
  std::string value;  // as the decoded text shows it
};

struct Iso8583FieldsReading {
  std::vector<Iso8583FieldValue> fields;  // in the order given
  std::string refusal;
  bool ok() const { return refusal.empty(); }
};

// The elements as typed: lines of "NNN VALUE" (the value to the end of the line, blanks kept;
// "NNN" alone is an empty value; blank lines skipped, a CR before the line break dropped), or,
// when the text starts (after blanks) with "{", a JSON object of element numbers to strings.
Iso8583FieldsReading ParseIso8583Fields(std::string_view text);

struct Iso8583Encoded {
  std::string refusal;
  std::vector<uint8_t> message;  // with its length header
  std::string bitmap;
  std::string decoded;
  bool ok() const { return refusal.empty(); }
};

// Packs the elements in ascending order with the bitmaps they need; `header` is the header's
// bytes in hex for a binary header, its characters for a text one (empty for a layout without one).
Iso8583Encoded EncodeIso8583(const Iso8583Spec& spec, std::string_view mti, std::string_view header,
                             const std::vector<Iso8583FieldValue>& fields,
                             Iso8583LengthHeader length_header, bool mask);

// What a MAC over the message covers: the bytes from the MTI to the end of the element before the
// MAC field, with the MAC field's bit set (for a hex bitmap, that character in upper case). The
// MAC field is the last of the last bitmap present (64, 128 or 192), a fixed binary or hex
// element. The message may lack the MAC field, carry it, or end where it would begin with its bit
// set.
struct Iso8583MacInput {
  std::string refusal;
  int field = 0;                 // the MAC field's number
  size_t mac_bytes = 0;          // how many bytes of a MAC the field holds
  bool carries_mac = false;      // whether the message holds the MAC field's data
  std::vector<uint8_t> carried;  // the MAC the message holds, when it does
  std::vector<uint8_t> mac_data;
  std::vector<uint8_t> header;  // the layout's header as it stands in the message
  bool ok() const { return refusal.empty(); }
};

Iso8583MacInput Iso8583MacData(const Iso8583Spec& spec, std::span<const uint8_t> message,
                               Iso8583LengthHeader length_header);

struct Iso8583WithMac {
  std::string refusal;
  std::vector<uint8_t> message;  // with its length header recomputed
  std::vector<uint8_t> mac;      // the MAC as the field holds it: its leftmost mac_bytes bytes
  bool ok() const { return refusal.empty(); }
};

// The message with `mac` (the MAC computed over input.mac_data; its leftmost bytes fill the field)
// in its MAC field.
Iso8583WithMac Iso8583PutMac(const Iso8583Spec& spec, const Iso8583MacInput& input,
                             std::span<const uint8_t> mac, Iso8583LengthHeader length_header);

struct Iso8583Bytes {
  std::vector<uint8_t> bytes;
  std::string refusal;
  bool ok() const { return refusal.empty(); }
};

// A message typed as text: its bytes are the characters, printable ASCII (20 to 7E) only.
Iso8583Bytes ReadIso8583Text(std::string_view text);

struct Iso8583Text {
  std::string text;
  std::string refusal;
  bool ok() const { return refusal.empty(); }
};

// The message as text, refused when a byte is not printable ASCII.
Iso8583Text WriteIso8583Text(std::span<const uint8_t> message);

// The value as masking shows it: longer than 10 characters, the first 6 and last 4 kept; 10 or
// fewer, the last 4; `*` for every other character.
std::string MaskIso8583Value(std::string_view value);

}  // namespace tobri
