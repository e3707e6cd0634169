/*
 * Spells counts and character codes the same way for every refusal message.
 */
#include "payments/refusal_words.h"

#include "tools/hex.h"

namespace tobri {

std::string CountGiven(size_t n) {
  if (n == 0) return "none were given";
  return std::to_string(n) + (n == 1 ? " was given" : " were given");
}

std::string CharacterAsTyped(unsigned code) {
  // Printable ASCII is quoted; any other code shows as two hex digits.
  if (code >= 0x20 && code < 0x7F) return std::string("'") + static_cast<char>(code) + "'";
  return std::string("byte ") + HexDigit(code >> 4) + HexDigit(code);
}

}  // namespace tobri
