// The window's texts are 8-bit Latin-1; the terminal speaks UTF-8. tools/latin1.h converts
// between the two (Utf8ToLatin1, Latin1ToUtf8); a memo's line breaks are the command line's own.
#pragma once

#include <string>

#include "tools/latin1.h"

namespace tobri::cli {

// A memo holds CR LF between lines: lone LF (and lone CR) become CR LF.
std::string ToMemoLineBreaks(const std::string& text);

}  // namespace tobri::cli
