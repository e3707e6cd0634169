/*
 * Writes a sentence when a PAN's Luhn check digit is wrong, and joins several such notes into one
 * text.
 */
#include "app/payments/luhn_note.h"

#include <initializer_list>

#include "payments/luhn.h"

namespace tobri {

std::string LuhnNote(std::string_view pan, std::string_view what) {
  bool valid = true;
  char expected = '0';
  // When the check call reports a problem, or the digit checks out, the note is empty.
  if (CheckLuhnDigit(pan, valid, expected) || valid) return "";
  return "The " + std::string(what) + "'s check digit is " + std::string(1, pan.back()) +
         "; the Luhn check digit of the digits before it is " + std::string(1, expected) + ".";
}

std::string JoinNotes(std::initializer_list<std::string> notes) {
  std::string joined;
  for (const std::string& note : notes) {
    if (note.empty()) continue;
    // One space between non-empty notes, none leading.
    if (!joined.empty()) joined += ' ';
    joined += note;
  }
  return joined;
}

}  // namespace tobri
