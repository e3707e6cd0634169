// The Luhn check digit of ISO/IEC 7812-1 Annex B: from the right of the number without its check
// digit, every second digit (starting with the rightmost) is doubled, less 9 when over 9; the
// check digit brings the sum of all digits to a multiple of 10.
#pragma once

#include <string_view>

#include "payments/card_value_refusal.h"

namespace tobri {

// The check digit ('0' to '9') of number, given without it: one digit or more, decimal only.
CardValueRefusal ComputeLuhnDigit(std::string_view number, char& check_digit);

// Whether number's last digit is its check digit (two digits or more); expected is the digit it
// should be in either case.
CardValueRefusal CheckLuhnDigit(std::string_view number, bool& valid, char& expected);

}  // namespace tobri
