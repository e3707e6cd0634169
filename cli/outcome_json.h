// What a press gave, as the exit code and the JSON object that --json and batch mode print.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "cli/run_page.h"

namespace tobri::cli {

constexpr int kUsageError = 2;

// 0: no message (a result, or nothing to do); 1: the page showed a message.
int ExitCode(const PageOutcome& outcome);

// {"fields": {name: text or [texts], ...} top to bottom, "choices": {option: value, ...},
//  "message": null | {"text", "type"}}
nlohmann::ordered_json OutcomeJson(const PageOutcome& outcome);

// The same three members added to `out`, an object, after those it has (a batch answer's id).
void AddOutcomeJson(const PageOutcome& outcome, nlohmann::ordered_json& out);

// One line of JSON, without the line break. Bytes that are not UTF-8 (in a message quoting
// the input) are replaced rather than refused.
std::string JsonLine(const nlohmann::ordered_json& json);

}  // namespace tobri::cli
