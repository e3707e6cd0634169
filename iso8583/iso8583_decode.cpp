// Decoding: the length header, the layout's header, the MTI, the bitmaps, then every element whose
// bit is set, in ascending order, each cut by its length prefix or fixed length and shown in its
// encoding; the whole message is read before anything is given back.
#include <string>
#include <utility>

#include "iso8583/ebcdic.h"
#include "iso8583/iso8583_internal.h"
#include "iso8583/iso8583_message.h"
#include "payments/tlv.h"
#include "tools/hex.h"

namespace tobri {

namespace {

using iso8583::HexByte;
using iso8583::HexValue;

std::string At(size_t offset) {
  return " at offset " + std::to_string(offset);
}

std::string FieldAt(int number, size_t offset) {
  return "Field " + std::to_string(number) + At(offset);
}

// The tags whose values masking hides: PAN, track 1, track 2 equivalent and track 2 data.
bool IsMaskedTag(std::span<const uint8_t> tag) {
  const auto is = [&](std::initializer_list<uint8_t> bytes) {
    return tag.size() == bytes.size() && std::equal(bytes.begin(), bytes.end(), tag.begin());
  };
  return is({0x5A}) || is({0x56}) || is({0x57}) || is({0x9F, 0x6B});
}

void MaskTlvValue(std::span<const uint8_t> tag, std::string& hex) {
  if (IsMaskedTag(tag)) hex = MaskIso8583Value(hex);
}

class Decoder {
 public:
  Decoder(const Iso8583Spec& spec, std::span<const uint8_t> message, bool mask, int open_field)
      : spec_(spec), message_(message), mask_(mask), open_field_(open_field) {}

  Iso8583Decoding Run(Iso8583LengthHeader length_header);

 private:
  bool Fail(std::string sentence) {
    result_.refusal = std::move(sentence);
    return false;
  }
  bool Need(size_t count, const char* inside) {
    if (message_.size() - pos_ >= count) return true;
    return Fail("The message ends at offset " + std::to_string(message_.size()) + ", inside its " +
                inside + ".");
  }
  bool ReadLengthHeader(Iso8583LengthHeader length_header);
  bool ReadHeader();
  bool ReadMti();
  bool ReadBitmap(const char* name);
  bool ReadElements();
  bool ReadElement(int number, const Iso8583Field& field);
  bool ReadPrefix(int number, const Iso8583Field& field, size_t& length);
  bool ShowText(int number, const Iso8583Field& field, Iso8583Element& element);
  bool ShowHexCharacters(int number, Iso8583Element& element);
  bool ShowNibbles(int number, const Iso8583Field& field, Iso8583Element& element);
  bool WriteLine(const Iso8583Field& field, const Iso8583Element& element);
  bool WriteTlv(const Iso8583Field& field, const Iso8583Element& element);
  bool WritePositional(const Iso8583Field& field, const Iso8583Element& element, bool masked);
  bool BitSet(int bit) const {
    const size_t index = static_cast<size_t>(bit - 1);
    return (bits_[index / 8] & (0x80 >> (index % 8))) != 0;
  }

  const Iso8583Spec& spec_;
  std::span<const uint8_t> message_;
  bool mask_;
  int open_field_;
  size_t pos_ = 0;
  std::vector<uint8_t> bits_;  // every bitmap present, as bytes
  Iso8583Decoding result_;
};

bool Decoder::ReadLengthHeader(Iso8583LengthHeader length_header) {
  const size_t bytes = iso8583::LengthHeaderBytes(length_header);
  if (bytes == 0) return true;
  if (!Need(bytes, "length header")) return false;
  size_t said = 0;
  for (size_t i = 0; i < bytes; ++i) {
    const uint8_t byte = message_[i];
    if (length_header == Iso8583LengthHeader::kBinary2) {
      said = said << 8 | byte;
    } else {
      if (byte < '0' || byte > '9')
        return Fail("The length header" + At(0) + " is not 4 ASCII digits.");
      said = said * 10 + static_cast<size_t>(byte - '0');
    }
  }
  pos_ = bytes;
  const size_t follow = message_.size() - bytes;
  if (said != follow)
    return Fail("The length header" + At(0) + " says " + std::to_string(said) + " bytes, but " +
                std::to_string(follow) + (follow == 1 ? " follows it." : " follow it."));
  return true;
}

bool Decoder::ReadHeader() {
  if (!spec_.header) return true;
  const Iso8583Header& header = *spec_.header;
  if (!Need(header.length, "header")) return false;
  for (size_t i = pos_; i < pos_ + header.length; ++i) {
    const uint8_t byte = message_[i];
    if (header.encoding == Iso8583Encoding::kBinary) {
      result_.header += HexByte(byte);
      continue;
    }
    const char c = header.encoding == Iso8583Encoding::kEbcdic
                       ? EbcdicToAscii(byte)
                       : (byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '\0');
    if (c == '\0')
      return Fail("The header" + At(pos_) + " holds byte " + HexByte(byte) + At(i) +
                  ", which is not a printable character.");
    result_.header += c;
  }
  pos_ += header.length;
  return true;
}

bool Decoder::ReadMti() {
  result_.mti_offset = pos_;
  const bool bcd = spec_.mti == Iso8583Encoding::kBcd;
  if (!Need(bcd ? 2 : 4, "MTI")) return false;
  std::string mti;
  if (bcd) {
    mti = HexByte(message_[pos_]) + HexByte(message_[pos_ + 1]);
  } else {
    for (size_t i = pos_; i < pos_ + 4; ++i)
      mti += spec_.mti == Iso8583Encoding::kEbcdic ? EbcdicToAscii(message_[i])
                                                   : static_cast<char>(message_[i]);
  }
  for (char c : mti)
    if (c < '0' || c > '9') return Fail("The MTI" + At(pos_) + " is not 4 digits.");
  result_.mti = mti;
  pos_ += bcd ? 2 : 4;
  return true;
}

bool Decoder::ReadBitmap(const char* name) {
  result_.bitmap_offsets.push_back(pos_);
  if (!Need(spec_.hex_bitmap ? 16 : 8, (std::string(name) + " bitmap").c_str())) return false;
  for (size_t i = 0; i < 8; ++i) {
    if (!spec_.hex_bitmap) {
      bits_.push_back(message_[pos_ + i]);
      continue;
    }
    int byte = 0;
    for (size_t k = 0; k < 2; ++k) {
      const size_t at = pos_ + 2 * i + k;
      const int digit = HexValue(static_cast<char>(message_[at]));
      if (digit < 0)
        return Fail("The " + std::string(name) + " bitmap" + At(pos_) + " holds byte " +
                    HexByte(message_[at]) + At(at) + ", which is not a hex digit.");
      byte = byte << 4 | digit;
    }
    bits_.push_back(static_cast<uint8_t>(byte));
  }
  result_.bitmap += BytesToHex(std::span(bits_).last(8));
  pos_ += spec_.hex_bitmap ? 16 : 8;
  return true;
}

bool Decoder::ReadPrefix(int number, const Iso8583Field& field, size_t& length) {
  const size_t bytes = Iso8583PrefixBytes(field.prefix, field.prefix_encoding);
  const size_t digits = static_cast<size_t>(field.prefix);
  const std::string what = "The length prefix of field " + std::to_string(number) + At(pos_);
  if (message_.size() - pos_ < bytes)
    return Fail(what + " is cut short: the message ends at offset " +
                std::to_string(message_.size()) + ".");
  length = 0;
  for (size_t i = pos_; i < pos_ + bytes; ++i) {
    const uint8_t byte = message_[i];
    switch (field.prefix_encoding) {
      case Iso8583Encoding::kBinary:
        length = length << 8 | byte;
        break;
      case Iso8583Encoding::kBcd:
        if ((byte >> 4) > 9 || (byte & 0x0F) > 9)
          return Fail(what + " holds byte " + HexByte(byte) + ", which has a nibble above 9.");
        length = length * 100 + static_cast<size_t>((byte >> 4) * 10 + (byte & 0x0F));
        break;
      default: {
        const char c = field.prefix_encoding == Iso8583Encoding::kEbcdic ? EbcdicToAscii(byte)
                                                                         : static_cast<char>(byte);
        if (c < '0' || c > '9')
          return Fail(what + " is not " + std::to_string(digits) + " " +
                      (field.prefix_encoding == Iso8583Encoding::kEbcdic ? "EBCDIC" : "ASCII") +
                      (digits == 1 ? " digit." : " digits."));
        length = length * 10 + static_cast<size_t>(c - '0');
      }
    }
  }
  if (length > field.max)
    return Fail(what + " says " + std::to_string(length) + ", more than the field's max of " +
                std::to_string(field.max) + ".");
  pos_ += bytes;
  return true;
}

bool Decoder::ShowText(int number, const Iso8583Field& field, Iso8583Element& element) {
  element.value.reserve(element.end - element.data_offset);
  for (size_t i = element.data_offset; i < element.end; ++i) {
    const uint8_t byte = message_[i];
    const char c = field.encoding == Iso8583Encoding::kEbcdic
                       ? EbcdicToAscii(byte)
                       : (byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '\0');
    if (c == '\0')
      return Fail(FieldAt(number, element.offset) + " holds byte " + HexByte(byte) + At(i) +
                  ", which is not printable " +
                  (field.encoding == Iso8583Encoding::kEbcdic ? "in EBCDIC" : "ASCII") +
                  ": such data belongs in a binary field.");
    element.value += c;
  }
  return true;
}

bool Decoder::ShowHexCharacters(int number, Iso8583Element& element) {
  if (element.length % 2 != 0)
    return Fail(FieldAt(number, element.offset) + " holds an odd number of hex characters (" +
                std::to_string(element.length) + "), not whole bytes.");
  for (size_t i = element.data_offset; i < element.end; ++i) {
    const int digit = HexValue(static_cast<char>(message_[i]));
    if (digit < 0)
      return Fail(FieldAt(number, element.offset) + " holds byte " + HexByte(message_[i]) + At(i) +
                  ", which is not a hex digit.");
    element.value += "0123456789ABCDEF"[digit];
  }
  return true;
}

// bcd and binary: two nibbles a byte; an odd count of nibbles has one pad nibble on the pad side.
bool Decoder::ShowNibbles(int number, const Iso8583Field& field, Iso8583Element& element) {
  const std::string hex =
      BytesToHex(message_.subspan(element.data_offset, element.end - element.data_offset));
  const size_t shown = Iso8583ShownLength(field, element.length);
  const bool left = !field.pad || field.pad->left;
  const size_t skip = hex.size() > shown && left ? 1 : 0;
  if (hex.size() > shown) {
    const char pad = field.pad ? field.pad->character : '0';
    const char found = left ? hex.front() : hex.back();
    if (found != pad)
      return Fail(FieldAt(number, element.offset) + " has the pad nibble " + found +
                  ", not the declared " + pad + ".");
  }
  element.value = hex.substr(skip, shown);
  if (field.encoding == Iso8583Encoding::kBcd) {
    for (size_t i = 0; i < element.value.size(); ++i)
      if (element.value[i] > '9')
        return Fail(FieldAt(number, element.offset) + " holds a nibble above 9 (" +
                    element.value[i] + ")" + At(element.data_offset + (i + skip) / 2) + ".");
  }
  return true;
}

bool Decoder::WriteTlv(const Iso8583Field& field, const Iso8583Element& element) {
  std::vector<uint8_t> data;
  if (field.encoding == Iso8583Encoding::kHex) {
    iso8583::AppendHexBytes(element.value, data);
  } else {
    data.assign(message_.begin() + static_cast<std::ptrdiff_t>(element.data_offset),
                message_.begin() + static_cast<std::ptrdiff_t>(element.end));
  }
  const TlvDecoding tlv = DecodeTlv(data);
  if (tlv.problem != TlvProblem::kNone) {
    std::string why = tlv.message;
    if (!why.empty()) why[0] = static_cast<char>(why[0] - 'A' + 'a');
    return Fail(FieldAt(element.number, element.offset) + " does not read as TLV: " + why);
  }
  AppendTlvLines(tlv.objects, 1, mask_ ? MaskTlvValue : nullptr, result_.decoded);
  return true;
}

bool Decoder::WritePositional(const Iso8583Field& field, const Iso8583Element& element,
                              bool masked) {
  size_t total = 0;
  for (const Iso8583Subfield& subfield : field.positional) total += subfield.length;
  if (element.value.size() > total)
    return Fail(
        FieldAt(element.number, element.offset) + " is " + std::to_string(element.value.size()) +
        " characters long, more than its subfields together (" + std::to_string(total) + ").");
  size_t at = 0;
  for (const Iso8583Subfield& subfield : field.positional) {
    if (at >= element.value.size()) break;
    const std::string piece = element.value.substr(at, subfield.length);
    at += piece.size();
    std::string& text = result_.decoded;
    text += "\n  " + subfield.id + " (" + std::to_string(piece.size()) + ")";
    if (!piece.empty()) text += " " + (masked ? std::string(piece.size(), '*') : piece);
    if (!subfield.description.empty()) text += "  " + subfield.description;
  }
  return true;
}

bool Decoder::WriteLine(const Iso8583Field& field, const Iso8583Element& element) {
  std::string& text = result_.decoded;
  const std::string number = std::to_string(element.number);
  text += "\n" + std::string(3 - std::min<size_t>(3, number.size()), '0') + number + " (" +
          std::to_string(element.length) + ")";
  const bool tlv = field.subfields == Iso8583Subfields::kTlv;
  const bool masked = mask_ && field.mask;
  if (!tlv && !element.value.empty())
    text += " " + (masked ? MaskIso8583Value(element.value) : element.value);
  if (!field.description.empty()) text += "  " + field.description;
  if (tlv) return WriteTlv(field, element);
  if (field.subfields == Iso8583Subfields::kPositional)
    return WritePositional(field, element, masked);
  return true;
}

bool Decoder::ReadElement(int number, const Iso8583Field& field) {
  Iso8583Element element;
  element.number = number;
  element.offset = pos_;
  if (pos_ == message_.size())
    return Fail("Bit " + std::to_string(number) + " is set, but the message ends" + At(pos_) +
                ", before field " + std::to_string(number) + ".");
  element.length = field.max;
  if (field.prefix != Iso8583Prefix::kFixed && !ReadPrefix(number, field, element.length))
    return false;
  element.data_offset = pos_;
  const size_t bytes = Iso8583DataBytes(field, element.length);
  if (message_.size() - pos_ < bytes)
    return Fail(FieldAt(number, element.offset) + " is cut short: it needs " +
                std::to_string(bytes) + " bytes from offset " + std::to_string(pos_) +
                ", but the message ends at offset " + std::to_string(message_.size()) + ".");
  element.end = pos_ + bytes;
  bool shown = true;
  switch (field.encoding) {
    case Iso8583Encoding::kAscii:
    case Iso8583Encoding::kEbcdic:
      shown = ShowText(number, field, element);
      break;
    case Iso8583Encoding::kHex:
      shown = ShowHexCharacters(number, element);
      break;
    default:
      shown = ShowNibbles(number, field, element);
  }
  if (!shown || !WriteLine(field, element)) return false;
  pos_ = element.end;
  result_.elements.push_back(std::move(element));
  return true;
}

bool Decoder::ReadElements() {
  const int last = static_cast<int>(bits_.size() * 8);
  for (int bit = 2; bit <= last; ++bit) {
    if (!BitSet(bit) || (bit == 65 && spec_.tertiary_bitmap)) continue;
    const Iso8583Field& field = spec_.fields[static_cast<size_t>(bit)];
    if (!field.present)
      return Fail("Bit " + std::to_string(bit) + " is set; the spec has no field " +
                  std::to_string(bit) + ".");
    if (bit == open_field_ && pos_ == message_.size()) return true;
    if (!ReadElement(bit, field)) return false;
  }
  if (pos_ != message_.size()) {
    const size_t extra = message_.size() - pos_;
    return Fail("The message has " + std::to_string(extra) + (extra == 1 ? " byte" : " bytes") +
                " after its last field, from offset " + std::to_string(pos_) + ".");
  }
  return true;
}

Iso8583Decoding Decoder::Run(Iso8583LengthHeader length_header) {
  if (message_.empty()) {
    result_.refusal = "The message is empty.";
    return std::move(result_);
  }
  const bool ok =
      ReadLengthHeader(length_header) && ReadHeader() && ReadMti() && ReadBitmap("primary") &&
      (!BitSet(1) || ReadBitmap("secondary")) &&
      (!spec_.tertiary_bitmap || bits_.size() < 16 || !BitSet(65) || ReadBitmap("tertiary")) &&
      ReadElements();
  if (!ok) {
    Iso8583Decoding refused;
    refused.refusal = std::move(result_.refusal);
    return refused;
  }
  std::string head;
  if (spec_.header) head = "HEADER " + result_.header + "\n";
  head += "MTI " + result_.mti + "\nBITMAP " + result_.bitmap;
  result_.decoded = head + result_.decoded;
  result_.end = pos_;
  return std::move(result_);
}

}  // namespace

namespace iso8583 {

Iso8583Decoding Decode(const Iso8583Spec& spec, std::span<const uint8_t> message,
                       Iso8583LengthHeader length_header, bool mask, int open_field) {
  return Decoder(spec, message, mask, open_field).Run(length_header);
}

}  // namespace iso8583

Iso8583Decoding DecodeIso8583(const Iso8583Spec& spec, std::span<const uint8_t> message,
                              Iso8583LengthHeader length_header, bool mask) {
  return iso8583::Decode(spec, message, length_header, mask, 0);
}

}  // namespace tobri
