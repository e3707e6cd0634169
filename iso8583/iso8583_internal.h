// What the ISO 8583 decoder, encoder and MAC share: hex digits, the element lines of the decoded
// text, and the decoding with its MAC-field allowance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "iso8583/iso8583_message.h"

namespace tobri::iso8583 {

// The value of a hex digit of either case, or -1.
int HexValue(char c);

// "1C": a byte as two upper-case digits.
std::string HexByte(uint8_t byte);

// Appends the bytes of an even number of hex digits (which the caller has checked).
void AppendHexBytes(std::string_view digits, std::vector<uint8_t>& out);

// The number of bytes the length header takes.
size_t LengthHeaderBytes(Iso8583LengthHeader length_header);

// The length header for `length` bytes after it; empty with a refusal when it cannot say it.
std::string WriteLengthHeader(Iso8583LengthHeader length_header, size_t length,
                              std::vector<uint8_t>& out);

// Decoding, where a message may also end exactly where element `open_field` would begin with its
// bit set (the MAC field of a message about to be MACed); 0 allows no such end.
Iso8583Decoding Decode(const Iso8583Spec& spec, std::span<const uint8_t> message,
                       Iso8583LengthHeader length_header, bool mask, int open_field);

}  // namespace tobri::iso8583
