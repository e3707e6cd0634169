// Standard input as a field receives it, a piece at a time, for input too long to hold twice:
// the same text that reading it whole and typing it would give.
#pragma once

#include "platform/memory/memory_form.h"

namespace tobri::cli {

// Without one final LF or CR LF, as a shell's command substitution drops it.
vcl::TextSource WithoutFinalLineBreak(vcl::TextSource source);

// With a memo's line breaks: LF, CR and CR LF each become CR LF.
vcl::TextSource WithMemoLineBreaks(vcl::TextSource source);

}  // namespace tobri::cli
