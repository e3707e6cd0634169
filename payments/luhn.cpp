// ISO/IEC 7812-1 Annex B, the Luhn formula.
#include "payments/luhn.h"

#include <cstdint>

namespace tobri {

CardValueRefusal ComputeLuhnDigit(std::string_view number, char& check_digit) {
  if (auto refusal = CheckDigits(CardInput::kNumber, number, 1, SIZE_MAX)) return refusal;
  unsigned sum = 0;
  bool doubled = true;  // the rightmost digit of the number without its check digit is doubled
  for (size_t i = number.size(); i-- > 0; doubled = !doubled) {
    unsigned digit = static_cast<unsigned>(number[i] - '0');
    if (doubled) digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
    sum = (sum + digit) % 10;
  }
  check_digit = static_cast<char>('0' + (10 - sum) % 10);
  return {};
}

CardValueRefusal CheckLuhnDigit(std::string_view number, bool& valid, char& expected) {
  if (auto refusal = CheckDigits(CardInput::kNumber, number, 2, SIZE_MAX)) return refusal;
  char digit = '0';
  ComputeLuhnDigit(number.substr(0, number.size() - 1), digit);
  expected = digit;
  valid = digit == number.back();
  return {};
}

}  // namespace tobri
