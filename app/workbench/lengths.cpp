/*
 * Reads the number of bytes to show from a text field, and words key lengths and cipher variants
 * for the Workbench pages' messages. ReadShownLength either returns a count or an error message,
 * and never both. JoinLengths and KeyVariant only format text for messages and labels.
 */
#include "app/workbench/lengths.h"

namespace tobri {

ReadLength ReadShownLength(std::string_view text, std::string_view what, size_t fallback,
                           size_t whole) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // A field that is empty or only blank means the fallback, with no error.
  if (first == std::string_view::npos) return {fallback, ""};
  const std::string_view digits = text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
  size_t count = 0;
  // More than three characters can never fit. Digits are added only while every character so far
  // is a digit, so count cannot overflow: "  5 " gives 5, while "0", "1000" and "5a" are all
  // refused.
  bool fits = digits.size() <= 3;
  for (char c : digits) {
    fits &= c >= '0' && c <= '9';
    if (fits) count = count * 10 + static_cast<size_t>(c - '0');
  }
  if (!fits || count < 1 || count > whole) {
    // A long text is not repeated back, only measured.
    const std::string given = digits.size() <= 12
                                  ? "it is '" + std::string(digits) + "'"
                                  : "it has " + std::to_string(digits.size()) + " characters";
    return {0, std::string(what) + " takes a whole number from 1 to " + std::to_string(whole) +
                   " (empty for " + std::to_string(fallback) + "); " + given + "."};
  }
  return {count, ""};
}

std::string JoinLengths(std::span<const size_t> lengths) {
  // A long unbroken run reads better as its ends (CAST-128's 5 to 16 bytes).
  if (lengths.size() > 3 && lengths.back() - lengths.front() + 1 == lengths.size())
    return std::to_string(lengths.front()) + " to " + std::to_string(lengths.back());
  std::string text;
  for (size_t i = 0; i < lengths.size(); ++i) {
    if (i > 0) text += i + 1 == lengths.size() ? " or " : ", ";
    text += std::to_string(lengths[i]);
  }
  return text;
}

std::string KeyVariant(const BlockCipher& cipher, size_t key_bytes) {
  std::string variant = cipher.name;
  // The ciphers are told apart by address. For 3DES a 16-byte key is two-key and any other length
  // is three-key; for AES the bits are the bytes times 8, so 24 bytes gives "AES-192 (24 bytes)".
  if (&cipher == &TripleDesCipher) variant += key_bytes == 16 ? " two-key" : " three-key";
  if (&cipher == &AesCipher) variant += "-" + std::to_string(key_bytes * 8);
  return variant + " (" + std::to_string(key_bytes) + (key_bytes == 1 ? " byte)" : " bytes)");
}

}  // namespace tobri
