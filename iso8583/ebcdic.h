// IBM code page 037 (EBCDIC, US/Canada), the printable ASCII characters only: the text elements
// and length prefixes of an ISO 8583 message written in EBCDIC.
#pragma once

#include <cstdint>

namespace tobri {

// The printable ASCII character (20 to 7E) that the EBCDIC byte stands for; 0 for any other.
char EbcdicToAscii(uint8_t byte);

// The EBCDIC byte of a printable ASCII character; 0 for any other character.
uint8_t AsciiToEbcdic(char character);

}  // namespace tobri
