// A memo's line breaks as the command line gives them to it: the terminal's LF (or a lone CR)
// becomes the CR LF a memo holds between lines.
#pragma once

#include <string>

namespace tobri::cli {

// A memo holds CR LF between lines: lone LF (and lone CR) become CR LF.
std::string ToMemoLineBreaks(const std::string& text);

}  // namespace tobri::cli
