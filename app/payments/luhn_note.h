// The note a Payments page writes beside a good result when a PAN it read fails the Luhn check: a
// PAN typed with a wrong last digit still gives a block or value (the HSM computes it too), but
// the user is told.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tobri {

// "The PAN's check digit is 2; the Luhn check digit of the digits before it is 1.", with `what`
// naming the PAN ("PAN", "new PAN"); empty when the check digit is right, or when the PAN is too
// short or not all digits (the engine that reads it says so).
std::string LuhnNote(std::string_view pan, std::string_view what = "PAN");

// Notes joined into one text, each a sentence, the empty ones left out.
std::string JoinNotes(std::initializer_list<std::string> notes);

}  // namespace tobri
