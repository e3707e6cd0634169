// The message as text or hex, masking, and the small helpers the codec shares.
#include <string>

#include "iso8583/iso8583_internal.h"
#include "iso8583/iso8583_message.h"
#include "tools/hex.h"

namespace tobri {

namespace iso8583 {

int HexValue(char c) {
  return HexDigitValue(c);
}

std::string HexByte(uint8_t byte) {
  return BytesToHex(&byte, 1);
}

void AppendHexBytes(std::string_view digits, std::vector<uint8_t>& out) {
  // Each pair of digits becomes one byte, high nibble first: "1A2B" gives 1A 2B. A trailing odd
  // digit is dropped.
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<uint8_t>(HexValue(digits[i]) << 4 | HexValue(digits[i + 1])));
}

size_t LengthHeaderBytes(Iso8583LengthHeader length_header) {
  switch (length_header) {
    case Iso8583LengthHeader::kBinary2:
      return 2;
    case Iso8583LengthHeader::kAscii4:
      return 4;
    case Iso8583LengthHeader::kNone:
      break;
  }
  return 0;
}

// Returns empty on success, and appends nothing when it refuses. The length written is the count
// of bytes after the header.
std::string WriteLengthHeader(Iso8583LengthHeader length_header, size_t length,
                              std::vector<uint8_t>& out) {
  if (length_header == Iso8583LengthHeader::kBinary2) {
    if (length > 65535)
      return "The message is " + std::to_string(length) +
             " bytes, more than a 2-byte length header can say (65,535).";
    // Writes the high byte first: 300 gives 01 2C.
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.push_back(static_cast<uint8_t>(length & 0xFF));
  } else if (length_header == Iso8583LengthHeader::kAscii4) {
    if (length > 9999)
      return "The message is " + std::to_string(length) +
             " bytes, more than a 4-digit length header can say (9,999).";
    // Writes four digits with leading zeros: 312 gives '0', '3', '1', '2'.
    for (size_t unit = 1000; unit != 0; unit /= 10)
      out.push_back(static_cast<uint8_t>('0' + length / unit % 10));
  }
  return "";
}

}  // namespace iso8583

Iso8583Bytes ReadIso8583Text(std::string_view text) {
  Iso8583Bytes result;
  // Positions count from 1. A UTF-8 continuation byte does not advance the count, so a refusal
  // names the character, not the byte.
  size_t position = 0;  // in characters, counting a UTF-8 sequence as one
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if ((byte & 0xC0) != 0x80) ++position;
    if (byte < 0x20 || byte > 0x7E) {
      result.refusal = "The message has a character at position " + std::to_string(position) +
                       " that is not printable ASCII, which text cannot hold; choose hex.";
      // A refused reading carries no bytes.
      result.bytes.clear();
      return result;
    }
    result.bytes.push_back(byte);
  }
  return result;
}

Iso8583Text WriteIso8583Text(std::span<const uint8_t> message) {
  Iso8583Text result;
  for (size_t i = 0; i < message.size(); ++i) {
    if (message[i] < 0x20 || message[i] > 0x7E) {
      result.text.clear();
      // The offset is the byte's index from 0.
      result.refusal = "The message has byte " + iso8583::HexByte(message[i]) + " at offset " +
                       std::to_string(i) + ", which text cannot show; choose hex.";
      return result;
    }
    result.text += static_cast<char>(message[i]);
  }
  return result;
}

std::string MaskIso8583Value(std::string_view value) {
  std::string masked(value);
  const size_t n = masked.size();
  // For 16 characters, positions 0–5 and 12–15 are kept and 6 become '*'. For 8 characters only
  // the last 4 are kept. A value of 3 characters stays unchanged, because the tail is then the
  // whole value.
  const size_t head = n > 10 ? 6 : 0;
  const size_t tail = n < 4 ? n : 4;
  for (size_t i = head; i + tail < n; ++i) masked[i] = '*';
  return masked;
}

}  // namespace tobri
