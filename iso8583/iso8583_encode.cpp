// Encoding: the elements as typed, checked against their layout, packed in ascending order behind
// the bitmaps they need; the decoded text is the decoding of what was packed.
#include <algorithm>
#include <string>
#include <utility>

#include "iso8583/ebcdic.h"
#include "iso8583/iso8583_internal.h"
#include "iso8583/iso8583_message.h"
#include "tools/hex.h"

namespace tobri {

namespace {

using iso8583::HexValue;

std::string FieldName(int number) {
  return "Field " + std::to_string(number);
}

// Hex as the tool's hex fields take it: blanks, tabs, line breaks, colons, dashes and commas
// between digits are dropped, and so is a 0x before a group. The digits, in upper case, or a
// refusal naming the character's position (from 1).
bool CleanHex(std::string_view text, std::string& digits, std::string& refusal,
              const std::string& what) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsHexSeparator(c)) continue;
    // A 0x counts as a prefix only where a group starts, at the beginning or after a non-hex
    // character: in "0x1A" it is dropped, but in "A0x1" the 0 is a digit and the x is refused at
    // position 3.
    const bool group_start = i == 0 || HexValue(text[i - 1]) < 0;
    if (c == '0' && group_start && i + 1 < text.size() &&
        (text[i + 1] == 'x' || text[i + 1] == 'X')) {
      ++i;
      continue;
    }
    const int digit = HexValue(c);
    if (digit < 0) {
      refusal = what + " has a character at position " + std::to_string(i + 1) +
                " that is not a hex digit.";
      return false;
    }
    // The table upper-cases each digit, so "1a" gives "1A"; digits are appended to whatever the
    // caller passed in.
    digits += "0123456789ABCDEF"[digit];
  }
  return true;
}

// Writes one element into the bytes it holds by reference. Write runs Shown, then Fit, then the
// prefix and Pack, and stops at the first refusal; an empty string means the element was written.
class ElementWriter {
 public:
  ElementWriter(const Iso8583Field& field, int number, std::vector<uint8_t>& out)
      : field_(field), number_(number), out_(out) {}

  std::string Write(std::string_view typed);

 private:
  std::string Shown(std::string_view typed, std::string& shown);
  std::string Fit(std::string& shown);
  void Pack(const std::string& shown);

  const Iso8583Field& field_;
  int number_;
  std::vector<uint8_t>& out_;
};

// The typed value as the decoded text would show it, checked against the field's encoding.
std::string ElementWriter::Shown(std::string_view typed, std::string& shown) {
  const std::string name = FieldName(number_);
  // Text encodings keep printable characters as typed and BCD keeps decimal digits as typed. Every
  // other encoding takes hex through CleanHex, so "0x1a 2b" is shown as "1A2B".
  switch (field_.encoding) {
    case Iso8583Encoding::kAscii:
    case Iso8583Encoding::kEbcdic:
      for (size_t i = 0; i < typed.size(); ++i)
        if (typed[i] < 0x20 || typed[i] > 0x7E)
          return name + " has a character at position " + std::to_string(i + 1) +
                 " that is not printable ASCII, which a text field does not take.";
      shown = typed;
      return "";
    case Iso8583Encoding::kBcd:
      for (size_t i = 0; i < typed.size(); ++i)
        if (typed[i] < '0' || typed[i] > '9')
          return name + " has a character at position " + std::to_string(i + 1) +
                 " that is not a decimal digit, which a bcd field does not take.";
      shown = typed;
      return "";
    default: {
      std::string refusal;
      if (!CleanHex(typed, shown, refusal, name)) return refusal;
      return "";
    }
  }
}

// Checks the shown value's length against the field and fills a short fixed one with its pad.
std::string ElementWriter::Fit(std::string& shown) {
  const std::string name = FieldName(number_);
  // most is the field's max in shown characters: the exact length for a fixed field, the upper
  // bound for a prefixed one.
  const size_t most = Iso8583ShownLength(field_, field_.max);
  const bool fixed = field_.prefix == Iso8583Prefix::kFixed;
  if (shown.size() > most)
    return name + " is " + std::to_string(shown.size()) + " characters long, more than its " +
           (fixed ? "length of " : "max of ") + std::to_string(most) + ".";
  if (fixed && shown.size() < most) {
    if (!field_.pad)
      return name + " takes exactly " + std::to_string(most) + " characters and has no pad; " +
             std::to_string(shown.size()) + " were given.";
    // With a fixed length of 6 and a left pad of '0', "42" becomes "000042"; a right pad appends
    // instead.
    const std::string fill(most - shown.size(), field_.pad->character);
    shown = field_.pad->left ? fill + shown : shown + fill;
  }
  // Hex fields, and any other non-text encoding not counted in nibbles, pack two digits per byte,
  // so their count must be even; nibble-counted fields may be odd and are padded in Pack.
  const bool whole_bytes = field_.encoding == Iso8583Encoding::kHex ||
                           (!field_.nibbles && field_.encoding != Iso8583Encoding::kAscii &&
                            field_.encoding != Iso8583Encoding::kEbcdic);
  if (whole_bytes && shown.size() % 2 != 0)
    return name + " has an odd number of digits (" + std::to_string(shown.size()) +
           "), where whole bytes are needed.";
  // With positional subfields, the value may not run past their summed lengths; a shorter value is
  // accepted.
  if (field_.positional.empty()) return "";
  size_t total = 0;
  for (const Iso8583Subfield& subfield : field_.positional) total += subfield.length;
  if (shown.size() > total)
    return name + " is " + std::to_string(shown.size()) +
           " characters long, more than its subfields together (" + std::to_string(total) + ").";
  return "";
}

// A hex field's digits go out as ASCII characters, not as bytes; EBCDIC fields are converted
// character by character.
void ElementWriter::Pack(const std::string& shown) {
  switch (field_.encoding) {
    case Iso8583Encoding::kAscii:
    case Iso8583Encoding::kHex:
      out_.insert(out_.end(), shown.begin(), shown.end());
      return;
    case Iso8583Encoding::kEbcdic:
      for (char c : shown) out_.push_back(AsciiToEbcdic(c));
      return;
    default:
      break;
  }
  // The remaining encodings pack two digits per byte. An odd count reaches here only for
  // nibble-counted fields, because Fit refuses it otherwise. The pad goes on the pad's side, or a
  // '0' on the left with no pad, so "123" gives bytes 01 23.
  std::string nibbles = shown;
  if (nibbles.size() % 2 != 0) {
    const char pad = field_.pad ? field_.pad->character : '0';
    nibbles = !field_.pad || field_.pad->left ? pad + nibbles : nibbles + pad;
  }
  iso8583::AppendHexBytes(nibbles, out_);
}

// The prefix enum's value serves as the digit count of a text prefix.
void WritePrefix(const Iso8583Field& field, size_t length, std::vector<uint8_t>& out) {
  const size_t digits = static_cast<size_t>(field.prefix);
  const size_t bytes = Iso8583PrefixBytes(field.prefix, field.prefix_encoding);
  switch (field.prefix_encoding) {
    case Iso8583Encoding::kBinary:
      // Big-endian over the prefix's byte count: a length of 300 in two bytes gives 01 2C.
      for (size_t i = bytes; i-- > 0;) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
      return;
    case Iso8583Encoding::kBcd:
      // Two decimal digits per byte, hundreds first when there are two bytes: 123 gives 01 23.
      for (size_t unit = bytes == 2 ? 100 : 1; unit != 0; unit /= 100) {
        const size_t two = length / unit % 100;
        out.push_back(static_cast<uint8_t>((two / 10) << 4 | two % 10));
      }
      return;
    default: {
      // Decimal characters with leading zeros, ASCII or EBCDIC: a three-digit prefix for a length
      // of 7 is "007".
      size_t unit = 1;
      for (size_t k = 1; k < digits; ++k) unit *= 10;
      for (; unit != 0; unit /= 10) {
        const char c = static_cast<char>('0' + length / unit % 10);
        out.push_back(field.prefix_encoding == Iso8583Encoding::kEbcdic ? AsciiToEbcdic(c)
                                                                        : static_cast<uint8_t>(c));
      }
    }
  }
}

std::string ElementWriter::Write(std::string_view typed) {
  std::string shown;
  std::string refusal = Shown(typed, shown);
  if (refusal.empty()) refusal = Fit(shown);
  if (!refusal.empty()) return refusal;
  // Nibble, text and hex fields count characters, and the others count bytes: a binary field typed
  // "A1B2C3" has length 3, while a hex field with the same digits has length 6.
  const size_t length = field_.nibbles || field_.encoding == Iso8583Encoding::kAscii ||
                                field_.encoding == Iso8583Encoding::kEbcdic ||
                                field_.encoding == Iso8583Encoding::kHex
                            ? shown.size()
                            : shown.size() / 2;
  if (field_.prefix != Iso8583Prefix::kFixed) WritePrefix(field_, length, out_);
  Pack(shown);  // TLV subfields are read by the decoding of the packed message
  return "";
}

// Field 1 always flags the second bitmap; field 65 flags a third only when the spec has one.
bool IsBitmapFlag(const Iso8583Spec& spec, int number) {
  return number == 1 || (number == 65 && spec.tertiary_bitmap);
}

// With no header in the spec, only an empty header passes. A binary header must be exactly twice
// its length in hex digits. Any other header must be exactly its length in printable ASCII,
// converted to EBCDIC when the layout says so.
std::string WriteHeader(const Iso8583Spec& spec, std::string_view header,
                        std::vector<uint8_t>& out) {
  if (!spec.header) {
    if (header.empty()) return "";
    return "The spec has no header; leave the header empty.";
  }
  const Iso8583Header& layout = *spec.header;
  if (layout.encoding == Iso8583Encoding::kBinary) {
    std::string digits, refusal;
    if (!CleanHex(header, digits, refusal, "The header")) return refusal;
    if (digits.size() != 2 * layout.length)
      return "The header must be " + std::to_string(layout.length) + " bytes (" +
             std::to_string(2 * layout.length) + " hex digits); " + std::to_string(digits.size()) +
             " digits were given.";
    iso8583::AppendHexBytes(digits, out);
    return "";
  }
  if (header.size() != layout.length)
    return "The header must be " + std::to_string(layout.length) + " characters; " +
           std::to_string(header.size()) + " were given.";
  for (size_t i = 0; i < header.size(); ++i) {
    if (header[i] < 0x20 || header[i] > 0x7E)
      return "The header has a character at position " + std::to_string(i + 1) +
             " that is not printable ASCII.";
    out.push_back(layout.encoding == Iso8583Encoding::kEbcdic ? AsciiToEbcdic(header[i])
                                                              : static_cast<uint8_t>(header[i]));
  }
  return "";
}

// BCD packs the four digits into two bytes ("0200" gives 02 00); otherwise each digit goes out as
// an ASCII or EBCDIC character.
std::string WriteMti(const Iso8583Spec& spec, std::string_view mti, std::vector<uint8_t>& out) {
  bool digits = mti.size() == 4;
  for (char c : mti) digits = digits && c >= '0' && c <= '9';
  if (!digits) return "The MTI must be 4 digits.";
  if (spec.mti == Iso8583Encoding::kBcd) {
    out.push_back(static_cast<uint8_t>((mti[0] - '0') << 4 | (mti[1] - '0')));
    out.push_back(static_cast<uint8_t>((mti[2] - '0') << 4 | (mti[3] - '0')));
    return "";
  }
  for (char c : mti)
    out.push_back(spec.mti == Iso8583Encoding::kEbcdic ? AsciiToEbcdic(c)
                                                       : static_cast<uint8_t>(c));
  return "";
}

}  // namespace

Iso8583Encoded EncodeIso8583(const Iso8583Spec& spec, std::string_view mti, std::string_view header,
                             const std::vector<Iso8583FieldValue>& fields,
                             Iso8583LengthHeader length_header, bool mask) {
  Iso8583Encoded result;
  std::vector<const Iso8583FieldValue*> order;
  std::vector<bool> given(Iso8583MaxField + 1, false);
  for (const Iso8583FieldValue& field : fields) {
    const int n = field.number;
    // Bitmap flags are tested before spec presence, so field 1 gets its own refusal.
    if (n >= 1 && n <= Iso8583MaxField && IsBitmapFlag(spec, n)) {
      result.refusal = FieldName(n) + " flags a bitmap, and bitmaps are never typed.";
      return result;
    }
    if (n < 1 || n > Iso8583MaxField || !spec.fields[static_cast<size_t>(n)].present) {
      result.refusal = "The spec has no field " + std::to_string(n) + ".";
      return result;
    }
    if (given[static_cast<size_t>(n)]) {
      result.refusal = FieldName(n) + " is given twice.";
      return result;
    }
    given[static_cast<size_t>(n)] = true;
    order.push_back(&field);
  }
  std::sort(order.begin(), order.end(), [](const Iso8583FieldValue* a, const Iso8583FieldValue* b) {
    return a->number < b->number;
  });
  const int highest = order.empty() ? 0 : order.back()->number;
  // The highest field sets the bitmap count. 70 needs two bitmaps (16 bytes) with bit 1 set; 130
  // needs three, with bits 1 and 65 set.
  const size_t bitmaps = highest > 128 ? 3 : highest > 64 ? 2 : 1;
  std::vector<uint8_t> bits(8 * bitmaps, 0);
  // Bit n counts from the top of the first byte: bit 70 is index 69, which is byte 8 with mask
  // 0x04.
  const auto set = [&bits](int bit) {
    const size_t index = static_cast<size_t>(bit - 1);
    bits[index / 8] = static_cast<uint8_t>(bits[index / 8] | 0x80 >> (index % 8));
  };
  if (bitmaps > 1) set(1);
  if (bitmaps > 2) set(65);
  for (const Iso8583FieldValue* field : order) set(field->number);

  std::vector<uint8_t> body;
  result.refusal = WriteHeader(spec, header, body);
  if (result.refusal.empty()) result.refusal = WriteMti(spec, mti, body);
  if (!result.refusal.empty()) return result;
  for (size_t i = 0; i < bits.size(); ++i) {
    // A hex bitmap writes each byte as two upper-case characters, which doubles its size.
    if (!spec.hex_bitmap) {
      body.push_back(bits[i]);
      continue;
    }
    for (char c : iso8583::HexByte(bits[i])) body.push_back(static_cast<uint8_t>(c));
  }
  for (const Iso8583FieldValue* field : order) {
    result.refusal =
        ElementWriter(spec.fields[static_cast<size_t>(field->number)], field->number, body)
            .Write(field->value);
    if (!result.refusal.empty()) return result;
  }
  std::vector<uint8_t> message;
  // The length header measures only the body, so it is written first and the body is appended
  // after it.
  result.refusal = iso8583::WriteLengthHeader(length_header, body.size(), message);
  if (!result.refusal.empty()) return result;
  message.insert(message.end(), body.begin(), body.end());
  // A decoding refusal voids the encoding, and the message stays empty, as it does after every
  // earlier refusal.
  Iso8583Decoding decoding = DecodeIso8583(spec, message, length_header, mask);
  if (!decoding.ok()) {
    result.refusal = std::move(decoding.refusal);
    return result;
  }
  result.message = std::move(message);
  result.bitmap = std::move(decoding.bitmap);
  result.decoded = std::move(decoding.decoded);
  return result;
}

}  // namespace tobri
