// The Issuer Application Data (tag 9F10) of the cryptogram versions the EMV page computes, read
// into its parts as the schemes' public descriptions lay them out: Visa's formats 0 and 1 (length,
// derivation key index, cryptogram version, card verification results with their own length
// byte, issuer discretionary data) and format 2 (length 1F, version, key index, 5-byte CVR);
// Mastercard M/Chip (key index, version, 6-byte CVR, DAC or ICC dynamic number, counters);
// Interac, laid out as Visa's format 0.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tobri {

enum class IadLayout { kVisa, kMastercard, kInterac };

// One line per part, "NAME VALUE" with VALUE in upper-case hex (a counter in decimal); the card
// verification results are followed by one line per set bit, indented by two spaces, named where
// the scheme's description names it and "byte N bit M" (b8 the high bit) where it does not. Parts
// the data is too short for are left out; bytes past the known parts are one last line. Lines are
// joined by \n, none after the last.
std::string DescribeIssuerApplicationData(IadLayout layout, std::span<const uint8_t> iad);

}  // namespace tobri
