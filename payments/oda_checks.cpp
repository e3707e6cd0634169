/*
 * Holds the EMV offline data authentication checks that compare values rather than bytes in place,
 * and formats their check lines. Dates and MMYY arrive as BCD bytes and are decoded nibble by
 * nibble. PANs and issuer identifiers are compared as text once the trailing F's are gone, and
 * DigitsBeforeFPadding turns byte fields into that text through hex.
 */
#include "payments/oda_checks.h"

#include <algorithm>

#include "tools/hex.h"

namespace tobri {

namespace {

// The two decimal digits of a byte, or -1 when either nibble is not a digit.
int DecimalByte(uint8_t byte) {
  const int high = byte >> 4;
  const int low = byte & 0x0F;
  // For example, 0x25 gives 25 and 0x2A gives -1, since its low nibble is not a decimal digit.
  return high > 9 || low > 9 ? -1 : high * 10 + low;
}

bool IsLeapYear(int year) {
  // The full Gregorian rule, so 2000 is a leap year.
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month must be 1 to 12; ParseOdaDate checks this before it calls.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool AllDecimal(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view WithoutFPadding(std::string_view text) {
  while (!text.empty() && (text.back() == 'F' || text.back() == 'f')) text.remove_suffix(1);
  return text;
}

}  // namespace

int OdaFullYear(int two_digit_year) {
  // For example, 49 gives 2049 and 50 gives 1950.
  return two_digit_year < 50 ? 2000 + two_digit_year : 1900 + two_digit_year;
}

std::optional<OdaDate> ParseOdaDate(std::span<const uint8_t> yymmdd) {
  if (yymmdd.size() != 3) return std::nullopt;
  const int yy = DecimalByte(yymmdd[0]);
  const int month = DecimalByte(yymmdd[1]);
  const int day = DecimalByte(yymmdd[2]);
  // The month is range-checked before DaysInMonth indexes its table with it.
  if (yy < 0 || month < 1 || month > 12 || day < 1) return std::nullopt;
  const int year = OdaFullYear(yy);
  // Bytes 24 02 29 give 29 February 2024, while 23 02 29 are refused because 2023 is not a leap
  // year.
  if (day > DaysInMonth(year, month)) return std::nullopt;
  return OdaDate{year, month, day};
}

bool ExpiryHolds(std::span<const uint8_t> mmyy, const OdaDate& date) {
  if (mmyy.size() != 2) return false;
  const int month = DecimalByte(mmyy[0]);
  const int yy = DecimalByte(mmyy[1]);
  if (month < 1 || month > 12 || yy < 0) return false;
  const int year = OdaFullYear(yy);
  // The day plays no part: bytes 12 25 (December 2025) hold on 31 December 2025 and fail on 1
  // January 2026.
  return year > date.year || (year == date.year && month >= date.month);
}

std::string DigitsBeforeFPadding(std::span<const uint8_t> bytes) {
  std::string digits = BytesToHex(bytes);
  // The trimmed view is only used to cut the string down to size, since a view into digits must
  // not outlive it.
  digits.resize(WithoutFPadding(digits).size());
  return digits;
}

bool IsOdaPan(std::string_view text) {
  const std::string_view digits = WithoutFPadding(text);
  // F's are stripped before counting, so a text made only of F's is empty and refused.
  return !digits.empty() && digits.size() <= 19 && AllDecimal(digits);
}

bool IssuerIdentifierMatches(std::span<const uint8_t> identifier, std::string_view pan) {
  const std::string digits = DigitsBeforeFPadding(identifier);
  // An identifier whose digits hold a hex letter other than a trailing F, such as A, fails.
  return digits.size() >= 3 && digits.size() <= 8 && AllDecimal(digits) &&
         WithoutFPadding(pan).starts_with(digits);
}

bool RecoveredPanMatches(std::span<const uint8_t> recovered_pan, std::string_view pan) {
  // An exact equality of the two trimmed texts: bytes 4761739001010119FFFF match the PAN
  // "4761739001010119".
  return DigitsBeforeFPadding(recovered_pan) == WithoutFPadding(pan);
}

std::string OdaCheckLines(std::string_view tag, const std::vector<OdaCheck>& checks) {
  std::string lines;
  for (const OdaCheck& check : checks) {
    if (!lines.empty()) lines += '\n';
    // Each check gives one line, such as "90 expiry: failed".
    lines.append(tag).append(" ").append(check.label).append(check.ok ? ": ok" : ": failed");
  }
  return lines;
}

}  // namespace tobri
