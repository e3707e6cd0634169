#include "tools/hex.h"

namespace tobri {

void AppendHex(std::span<const uint8_t> bytes, std::string& text) {
  text.reserve(text.size() + 2 * bytes.size());
  for (uint8_t byte : bytes) {
    text += HexDigit(byte >> 4u);
    text += HexDigit(byte);
  }
}

std::string BytesToHex(std::span<const uint8_t> bytes) {
  std::string text;
  AppendHex(bytes, text);
  return text;
}

bool HexToBytes(std::string_view text, std::vector<uint8_t>& bytes) {
  bytes.clear();
  bytes.reserve(text.size() / 2);
  int high = -1;
  bool group_start = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsHexSeparator(c)) {
      group_start = true;
      continue;
    }
    // "0x" opens a group: the 0 is a digit only when an x follows it.
    const bool prefix =
        group_start && c == '0' && i + 1 < text.size() && (text[i + 1] | 0x20) == 'x';
    group_start = false;
    if (prefix) {
      ++i;
      continue;
    }
    const int digit = HexDigitValue(c);
    if (digit < 0) {
      bytes.clear();
      return false;
    }
    if (high < 0) {
      high = digit;
      continue;
    }
    bytes.push_back(static_cast<uint8_t>(high << 4 | digit));
    high = -1;
  }
  if (high >= 0) bytes.clear();
  return high < 0;
}

}  // namespace tobri
