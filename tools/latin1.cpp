// Latin-1 to and from UTF-8, through the one UTF-8 reader (tools/utf8.h).
#include "tools/latin1.h"

#include <cstdint>

#include "tools/utf8.h"

namespace tobri {

std::string Utf8ToLatin1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  auto take = [&out](const Utf8Step& step) {
    const bool latin1 = step.kind == Utf8Step::kBadByte ||
                        (step.kind == Utf8Step::kCharacter && step.value <= 0xFF);
    out += latin1 ? static_cast<char>(step.value) : '?';
  };
  Utf8Reader reader;
  reader.Feed(reinterpret_cast<const uint8_t*>(text.data()), text.size(), take);
  reader.Finish(take);
  return out;
}

// Characters 80 to FF take two bytes: 110000xx 10xxxxxx.
std::string Latin1ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | byte >> 6);
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

}  // namespace tobri
