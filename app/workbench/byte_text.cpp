#include "app/workbench/byte_text.h"

#include "tools/base64.h"
#include "tools/utf8.h"

namespace tobri {

namespace {

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ':' || c == '-' || c == ',';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The character that starts at `pos` (a whole UTF-8 sequence) and its position counted in
// characters from 1, for messages that point at it.
std::string CharacterAt(std::string_view text, size_t pos, size_t& position) {
  position = 1;
  for (size_t i = 0; i < pos; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++position;
  size_t end = pos + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return std::string(text.substr(pos, end - pos));
}

std::string HexByte(uint8_t byte) {
  static const char kDigits[] = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 15]};
}

}  // namespace

std::string NotAMessage(std::string_view what, std::string_view text, size_t pos,
                        std::string_view kind) {
  size_t position = 0;
  const std::string character = CharacterAt(text, pos, position);
  return std::string(what) + ": '" + character + "' at position " + std::to_string(position) +
         " is not " + std::string(kind) + ".";
}

ByteFormat ByteFormatNamed(std::string_view item) {
  if (item == "text") return ByteFormat::kText;
  if (item == "Base64") return ByteFormat::kBase64;
  return ByteFormat::kHex;
}

std::string CountBytes(size_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

ReadBytes ReadHex(std::string_view text, std::string_view what) {
  ReadBytes out;
  out.bytes.reserve(text.size() / 2);
  size_t digits = 0;
  int high = 0;
  bool group_start = true;  // a 0x may open a group: at the start or after a separator
  for (size_t pos = 0; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (IsSeparator(c)) {
      group_start = true;
      continue;
    }
    if (group_start && c == '0' && pos + 1 < text.size() && (text[pos + 1] | 0x20) == 'x') {
      ++pos;
      group_start = false;
      continue;
    }
    group_start = false;
    const int value = HexValue(c);
    if (value < 0) return {{}, NotAMessage(what, text, pos, "a hex digit")};
    if (digits++ % 2 == 0)
      high = value;
    else
      out.bytes.push_back(static_cast<uint8_t>(high << 4 | value));
  }
  if (digits % 2 != 0)
    return {{},
            std::string(what) + " has " + std::to_string(digits) +
                " hex digits; whole bytes need an even number."};
  return out;
}

ReadBytes ReadBytesAs(ByteFormat format, std::string_view text, std::string_view what) {
  switch (format) {
    case ByteFormat::kHex:
      return ReadHex(text, what);
    case ByteFormat::kText: {
      ReadBytes out;
      out.bytes.reserve(text.size());
      for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
          out.bytes.push_back(static_cast<uint8_t>(text[i]));
      // The window's fields always hold UTF-8; other bytes can only come from the command line,
      // and would not come back out as the same text.
      const size_t bad = FindInvalidUtf8(out.bytes.data(), out.bytes.size());
      if (bad != kValidUtf8)
        return {{},
                std::string(what) + " is not valid UTF-8 text: byte " + std::to_string(bad + 1) +
                    " of " + std::to_string(out.bytes.size()) + " is " + HexByte(out.bytes[bad]) +
                    ". Give bytes like these as hex or Base64."};
      return out;
    }
    case ByteFormat::kBase64: {
      Base64Decoded decoded = DecodeBase64(text);
      switch (decoded.status) {
        case Base64Decoded::kOk:
          return {std::move(decoded.bytes), ""};
        case Base64Decoded::kBadCharacter:
          return {{}, NotAMessage(what, text, decoded.position, "a Base64 character")};
        case Base64Decoded::kEarlyPadding: {
          size_t position = 0;
          CharacterAt(text, decoded.position, position);
          return {{},
                  std::string(what) + ": the padding '=' at position " + std::to_string(position) +
                      " comes before the end of the Base64 text."};
        }
        case Base64Decoded::kIncomplete:
          return {{},
                  std::string(what) +
                      ": Base64 comes in groups of 4 characters; the last group has only 1."};
      }
      break;
    }
  }
  return {{}, std::string(what) + ": unknown format."};
}

WrittenText WriteBytesAs(ByteFormat format, const std::vector<uint8_t>& bytes) {
  switch (format) {
    case ByteFormat::kHex: {
      WrittenText out;
      out.text.reserve(bytes.size() * 2);
      for (uint8_t byte : bytes) out.text += HexByte(byte);
      return out;
    }
    case ByteFormat::kText: {
      const size_t bad = FindInvalidUtf8(bytes.data(), bytes.size());
      if (bad != kValidUtf8)
        return {"", "The result is not valid UTF-8 text: byte " + std::to_string(bad + 1) + " of " +
                        std::to_string(bytes.size()) + " is " + HexByte(bytes[bad]) +
                        ". Show it as hex or Base64."};
      return {std::string(bytes.begin(), bytes.end()), ""};
    }
    case ByteFormat::kBase64:
      return {EncodeBase64(bytes.data(), bytes.size()), ""};
  }
  return {"", "Unknown format."};
}

}  // namespace tobri
