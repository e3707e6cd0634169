#include "payments/refusal_words.h"

namespace tobri {

std::string CountGiven(size_t n) {
  if (n == 0) return "none were given";
  return std::to_string(n) + (n == 1 ? " was given" : " were given");
}

std::string CharacterAsTyped(unsigned code) {
  if (code >= 0x20 && code < 0x7F) return std::string("'") + static_cast<char>(code) + "'";
  static const char* const hex = "0123456789ABCDEF";
  return std::string("byte ") + hex[(code >> 4) & 0xF] + hex[code & 0xF];
}

}  // namespace tobri
