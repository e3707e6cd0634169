#include "app/workbench/byte_text.h"

#include "app/workbench/byte_reader.h"
#include "tools/base64.h"
#include "tools/hex.h"
#include "tools/utf8.h"

namespace tobri {

namespace {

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

}  // namespace

std::string NotAMessage(std::string_view what, std::string_view text, size_t pos,
                        std::string_view kind) {
  size_t position = 0;
  const std::string character = CharacterAt(text, pos, position);
  return NotAMessageAt(what, character, position, kind);
}

std::string NotAMessageAt(std::string_view what, std::string_view character, size_t position,
                          std::string_view kind) {
  return std::string(what) + ": '" + std::string(character) + "' at position " +
         std::to_string(position) + " is not " + std::string(kind) + ".";
}

ByteFormat ByteFormatNamed(std::string_view item) {
  return kByteFormats.WithItem(item).format;
}

std::string CountBytes(size_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

ReadBytes ReadHex(std::string_view text, std::string_view what) {
  return ReadBytesAs(ByteFormat::kHex, text, what);
}

ReadSecret ReadSecretHex(std::string_view text, std::string_view what) {
  ReadBytes read = ReadHex(text, what);
  return {std::move(read.bytes), std::move(read.error)};
}

ReadBytes ReadBytesAs(ByteFormat format, std::string_view text, std::string_view what) {
  ByteReader reader(format, what);
  const std::span<const uint8_t> most = reader.Feed(text);
  ReadBytes out{{most.begin(), most.end()}, ""};
  const std::span<const uint8_t> rest = reader.Finish();
  if (!reader.ok()) return {{}, reader.error()};
  out.bytes.insert(out.bytes.end(), rest.begin(), rest.end());
  return out;
}

WrittenText WriteBytesAs(ByteFormat format, std::span<const uint8_t> bytes) {
  switch (format) {
    case ByteFormat::kHex:
      return {BytesToHex(bytes), ""};
    case ByteFormat::kText: {
      const size_t bad = FindInvalidUtf8(bytes.data(), bytes.size());
      if (bad != kValidUtf8)
        return {"", "The result is not valid UTF-8 text: byte " + std::to_string(bad + 1) + " of " +
                        std::to_string(bytes.size()) + " is " + BytesToHex(bytes.subspan(bad, 1)) +
                        ". Show it as hex or Base64."};
      return {std::string(bytes.begin(), bytes.end()), ""};
    }
    case ByteFormat::kBase64:
      return {EncodeBase64(bytes.data(), bytes.size()), ""};
  }
  return {"", "Unknown format."};
}

}  // namespace tobri
