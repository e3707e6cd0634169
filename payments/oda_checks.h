// The checks of EMV offline data authentication that are not about bytes in place (EMV Book 2
// sections 5.3 and 6.4): the transaction date against a certificate's expiry month, the issuer
// identifier against the PAN, the recovered PAN against the card's; and the `checks` lines, one
// per check, as "TAG LABEL: ok" or "TAG LABEL: failed".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tobri {

// A transaction date, the year in full.
struct OdaDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// Two-digit years 00 to 49 are 2000 to 2049, 50 to 99 are 1950 to 1999 (in dates and in MMYY).
int OdaFullYear(int two_digit_year);

// YYMMDD as three bytes of decimal digits (9A's form); empty unless it names a calendar day.
std::optional<OdaDate> ParseOdaDate(std::span<const uint8_t> yymmdd);

// MMYY is four decimal digits with MM 01 to 12, and that month is not before the date's month: a
// certificate is good through the last day of its month.
bool ExpiryHolds(std::span<const uint8_t> mmyy, const OdaDate& date);

// The hex digits of bytes, upper-case, with every F on the right taken off: "476173FF" gives
// "476173", "4761739001010119FFFF" gives "4761739001010119".
std::string DigitsBeforeFPadding(std::span<const uint8_t> bytes);

// Whether text is 1 to 19 decimal digits followed by any number of F's (either case).
bool IsOdaPan(std::string_view text);

// The identifier's digits, F's on the right taken off, are 3 to 8 decimal digits and the PAN
// (F's on the right taken off) begins with them.
bool IssuerIdentifierMatches(std::span<const uint8_t> identifier, std::string_view pan);

// The recovered PAN's digits, F's on the right taken off, equal the PAN's (likewise).
bool RecoveredPanMatches(std::span<const uint8_t> recovered_pan, std::string_view pan);

struct OdaCheck {
  const char* label;  // the fixed text of its line: "trailer BC", "hash", "expiry"
  bool ok = false;
};

// One line per check of one object, "TAG LABEL: ok|failed", joined by line feeds, none after the
// last; tag as it is to be printed ("90", "9F46", "93", "9F4B").
std::string OdaCheckLines(std::string_view tag, const std::vector<OdaCheck>& checks);

}  // namespace tobri
