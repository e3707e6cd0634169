// The MAC field of a message: the data a MAC covers, and the message with the MAC put in.
#include <string>

#include "iso8583/iso8583_internal.h"
#include "iso8583/iso8583_message.h"
#include "tools/hex.h"

namespace tobri {

namespace {

// The last field of the last bitmap present: 64, 128 or 192.
int MacField(const Iso8583Decoding& decoding) {
  // One offset is recorded per bitmap, so two bitmaps give field 128.
  return static_cast<int>(64 * decoding.bitmap_offsets.size());
}

// Sets the field's bit in the bitmap at `offset` of `data` (a hex bitmap's character in upper
// case).
void SetBit(std::vector<uint8_t>& data, size_t offset, int bit, bool hex_bitmap) {
  // Bit numbers wrap into one 64-bit bitmap: bit 128 is index 63, the last bit of its bitmap.
  const size_t index = static_cast<size_t>((bit - 1) % 64);
  if (!hex_bitmap) {
    data[offset + index / 8] = static_cast<uint8_t>(data[offset + index / 8] | 0x80 >> (index % 8));
    return;
  }
  // Each hex character holds four bits: index 63 is character 15, ORed with 1 and written back in
  // upper case.
  uint8_t& character = data[offset + index / 4];
  const int value = iso8583::HexValue(static_cast<char>(character)) | 0x8 >> (index % 4);
  character = static_cast<uint8_t>("0123456789ABCDEF"[value]);
}

}  // namespace

Iso8583MacInput Iso8583MacData(const Iso8583Spec& spec, std::span<const uint8_t> message,
                               Iso8583LengthHeader length_header) {
  Iso8583MacInput input;
  // The bitmaps tell which field holds the MAC: a first reading that lets the message end where
  // any of 64, 128 or 192 would begin finds them.
  Iso8583Decoding decoding = iso8583::Decode(spec, message, length_header, false, 0);
  // Tries 64, 128 and 192, and keeps an open reading only when the field it stops at is the last
  // field of its final bitmap.
  for (int field = 64; !decoding.ok() && field <= Iso8583MaxField; field += 64) {
    Iso8583Decoding open = iso8583::Decode(spec, message, length_header, false, field);
    if (open.ok() && MacField(open) == field) decoding = std::move(open);
  }
  if (!decoding.ok()) {
    input.refusal = std::move(decoding.refusal);
    return input;
  }
  input.field = MacField(decoding);
  const Iso8583Field& field = spec.fields[static_cast<size_t>(input.field)];
  // The MAC field must be fixed and either hex or binary counted in bytes.
  const bool binary = field.encoding == Iso8583Encoding::kBinary && !field.nibbles;
  if (!field.present || field.prefix != Iso8583Prefix::kFixed ||
      (!binary && field.encoding != Iso8583Encoding::kHex)) {
    input.refusal = "The MAC goes in field " + std::to_string(input.field) +
                    ", which the spec does not have as a fixed binary or hex field.";
    return input;
  }
  // A byte-counted binary field holds max bytes, while a hex field holds max digits, which is half
  // as many bytes.
  input.mac_bytes = binary ? field.max : field.max / 2;
  // The header lies between the length header and the MTI and is kept apart, because the MAC data
  // starts at the MTI.
  const size_t header_end =
      iso8583::LengthHeaderBytes(length_header) + (spec.header ? spec.header->length : 0);
  input.header.assign(
      message.begin() + static_cast<std::ptrdiff_t>(iso8583::LengthHeaderBytes(length_header)),
      message.begin() + static_cast<std::ptrdiff_t>(header_end));
  size_t mac_start = decoding.end;
  // When the MAC is already the last element, the data stops where it begins and its hex value is
  // kept in carried.
  if (!decoding.elements.empty() && decoding.elements.back().number == input.field) {
    const Iso8583Element& mac = decoding.elements.back();
    mac_start = mac.offset;
    input.carries_mac = true;
    iso8583::AppendHexBytes(mac.value, input.carried);
  }
  input.mac_data.assign(message.begin() + static_cast<std::ptrdiff_t>(decoding.mti_offset),
                        message.begin() + static_cast<std::ptrdiff_t>(mac_start));
  // The offset is taken relative to the MTI, where mac_data starts. ORing the bit leaves it set,
  // whether or not the message already set it.
  SetBit(input.mac_data, decoding.bitmap_offsets.back() - decoding.mti_offset, input.field,
         spec.hex_bitmap);
  return input;
}

// A longer MAC keeps only its first mac_bytes bytes. The message is rebuilt as header, MAC data
// and MAC, a hex field receiving the MAC as characters.
Iso8583WithMac Iso8583PutMac(const Iso8583Spec& spec, const Iso8583MacInput& input,
                             std::span<const uint8_t> mac, Iso8583LengthHeader length_header) {
  Iso8583WithMac result;
  if (mac.size() < input.mac_bytes) {
    result.refusal = "The MAC is " + std::to_string(mac.size()) + " bytes, shorter than field " +
                     std::to_string(input.field) + " (" + std::to_string(input.mac_bytes) +
                     " bytes).";
    return result;
  }
  result.mac.assign(mac.begin(), mac.begin() + static_cast<std::ptrdiff_t>(input.mac_bytes));
  std::vector<uint8_t> body = input.header;
  body.insert(body.end(), input.mac_data.begin(), input.mac_data.end());
  const Iso8583Field& field = spec.fields[static_cast<size_t>(input.field)];
  if (field.encoding == Iso8583Encoding::kHex) {
    for (char c : BytesToHex(result.mac)) body.push_back(static_cast<uint8_t>(c));
  } else {
    body.insert(body.end(), result.mac.begin(), result.mac.end());
  }
  result.refusal = iso8583::WriteLengthHeader(length_header, body.size(), result.message);
  // Both the MAC and the message are cleared, so no partial result is returned.
  if (!result.refusal.empty()) {
    result.mac.clear();
    result.message.clear();
    return result;
  }
  result.message.insert(result.message.end(), body.begin(), body.end());
  return result;
}

}  // namespace tobri
