#include "app/hextext/hextext.h"

#include <cstdint>
#include <string_view>

#include "platform/sysutils.h"

namespace tobri {

std::string KeepHexDigits(const std::string& text) {
  std::string cleaned(text.size(), '\0');
  size_t length = 0;
  for (char c : text) {
    cleaned[length] = c;
    length += HexDigitValue(c) >= 0 ? 1 : 0;
  }
  cleaned.resize(length);
  return cleaned;
}

std::string WordsToHex(const uint32_t words[2]) {
  return vcl::IntToHex(words[0], 8) + vcl::IntToHex(words[1], 8);
}

void WordsToBytes(const uint32_t words[2], uint8_t bytes[8]) {
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(words[i / 4] >> (24 - 8 * (i % 4)));
}

uint32_t HexGroupValue(const std::string& text, size_t start, size_t digits) {
  // A group of 1 to 8 hexadecimal digits has the value StrToInt gives "$" + group; it is read
  // here directly, since a page converts up to 32,760 groups a click. Anything else (an empty
  // group, too many digits, a stray character) goes to StrToInt for its verdict.
  const std::string_view group = std::string_view(text).substr(start, digits);
  uint32_t value = 0;
  bool plain = !group.empty() && group.size() <= 8;
  for (size_t i = 0; plain && i < group.size(); ++i) {
    const int digit = HexDigitValue(group[i]);
    plain = digit >= 0;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  if (plain) return value;
  std::string prefixed = "$";
  prefixed.append(text, start, digits);
  return static_cast<uint32_t>(vcl::StrToInt(prefixed));
}

}  // namespace tobri
