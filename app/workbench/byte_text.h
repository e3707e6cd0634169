// Bytes as the Workbench pages read and show them: forgiving hex, UTF-8 text or Base64. Every
// refusal is a plain sentence that names the field, says what was expected and what was given.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/choice_rows.h"
#include "tools/secret_bytes.h"

namespace tobri {

enum class ByteFormat { kHex, kText, kBase64 };

// A format drop-down list: what it shows, what the command line writes, what it means.
struct ByteFormatRow {
  const char* item;
  const char* value;
  ByteFormat format;
};
inline constexpr ByteFormatRow kByteFormatTable[] = {
    {"hex", "hex", ByteFormat::kHex},
    {"text", "text", ByteFormat::kText},
    {"Base64", "base64", ByteFormat::kBase64},
};
inline constexpr ChoiceRows<ByteFormatRow> kByteFormats{kByteFormatTable};

ByteFormat ByteFormatNamed(std::string_view item);  // an unknown item reads as hex

struct ReadBytes {
  std::vector<uint8_t> bytes;
  std::string error;  // empty when the text was read
  bool ok() const { return error.empty(); }
};

// Hex that forgives the ways people copy it: blanks, tabs, line breaks, colons, dashes and
// commas between digits are dropped, as is a 0x before a group. Anything else is refused with
// its position (counted in characters from 1), and so is an odd number of digits.
// `what` names the field in messages ("Key", "Data").
ReadBytes ReadHex(std::string_view text, std::string_view what);

// A key, PIN block or other secret typed in hex, read as ReadHex reads it into a buffer that
// wipes itself.
struct ReadSecret {
  SecretBytes bytes;
  std::string error;  // empty when the text was read
  bool ok() const { return error.empty(); }
};
ReadSecret ReadSecretHex(std::string_view text, std::string_view what);

// Text is taken as its UTF-8 bytes, with CR LF line breaks read as LF (bytes that are not UTF-8
// are refused); Base64 skips blanks and line breaks.
ReadBytes ReadBytesAs(ByteFormat format, std::string_view text, std::string_view what);

struct WrittenText {
  std::string text;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Hex in upper case without blanks; text only when the bytes are valid UTF-8.
WrittenText WriteBytesAs(ByteFormat format, std::span<const uint8_t> bytes);

// "Data: 'g' at position 5 is not a hex digit.": the character that starts at byte `pos` of
// `text` (a whole UTF-8 sequence), counted in characters from 1.
std::string NotAMessage(std::string_view what, std::string_view text, size_t pos,
                        std::string_view kind);
// The same sentence for a character already found, at `position` counted from 1.
std::string NotAMessageAt(std::string_view what, std::string_view character, size_t position,
                          std::string_view kind);

// "1 byte", "16 bytes".
std::string CountBytes(size_t count);

}  // namespace tobri
