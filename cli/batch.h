// `tobri-cli batch`: one request a line in JSON, one answer a line out, in order.
//
//   {"id": 7, "page": "des", "button": "encrypt", "fields": {"data": "...", "key": "..."},
//    "choices": {"blocks": "1"}}
//
// Option names are those of the command line; an option that several fields share takes an
// array of texts. Each request runs on a fresh page, as one command would; its answer is the
// object that --json prints plus "exit" (0 or 1), or {"error": "...", "exit": 2} for a line that
// is no request of a known page, button, option or value. A request's "id", any JSON value, is
// optional and comes back first in its answer, an error's included (not for a line that is no
// JSON). Blank lines are skipped.
#pragma once

#include <istream>
#include <ostream>

#include "cli/request.h"

namespace tobri::cli {

// Answers every line of `in` on `out`, holding one line at a time, and returns the highest exit
// code of all answers (0 when there were none). With `check_summary` (--check), each request's
// expectations are checked (batch_check.h): its answer says "check": "pass" or "fail", the exit
// code is 1 when a check failed (2 for a line that is no request, as ever) and 0 otherwise, and
// "N passed, M failed, K unchecked" goes to `check_summary` at the end.
int RunBatch(std::istream& in, std::ostream& out, const RequestBuilder& builder,
             const PageRunner& runner, std::ostream* check_summary = nullptr);

}  // namespace tobri::cli
