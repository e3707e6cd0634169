// The names of EMV data elements by tag (EMV Book 3 Annex A, with the ISO/IEC 7816 templates EMV
// uses), kept as the data file payments/emv_tags.tsv and compiled into the library.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tobri {

// The name of the data element with these tag bytes, as the book prints it ("Application
// Cryptogram"); empty for a tag not in the dictionary.
std::string_view EmvTagName(std::span<const uint8_t> tag);

// Whether the book gives the element a text format: a (alphabetic), an (alphanumeric) or ans
// (alphanumeric special), as the Application Label and the Cardholder Name have. False for a tag
// not in the dictionary.
bool EmvTagIsText(std::span<const uint8_t> tag);

}  // namespace tobri
