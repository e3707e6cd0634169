// Latin-1 (ISO/IEC 8859-1), the window's 8-bit texts, to and from UTF-8, the terminal's: each
// Latin-1 byte is the character of the same number, U+0000 to U+00FF.
#pragma once

#include <string>
#include <string_view>

namespace tobri {

// Characters beyond Latin-1 become '?', as do the sequences that encode no character (a
// surrogate, a number above U+10FFFF). A byte that is not UTF-8 is taken as the Latin-1 character
// of its own number, so that Latin-1 given where UTF-8 was expected comes through unchanged.
std::string Utf8ToLatin1(std::string_view text);

std::string Latin1ToUtf8(std::string_view text);

}  // namespace tobri
