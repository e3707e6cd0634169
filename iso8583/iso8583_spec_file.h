// ISO 8583 spec files: one JSON object giving the MTI and bitmap encodings, an optional header and
// every element's layout (see Iso8583Spec). Unknown keys are refused, so that a misspelt key does
// not pass unnoticed; every refusal is one sentence naming the file, the field and the member.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "iso8583/iso8583_spec.h"

namespace tobri {

// The most a fixed element, or a variable element's max, may say: far more than any message
// this tool reads, and little enough that filling a fixed element cannot exhaust memory.
inline constexpr size_t Iso8583MaxLength = 999999;

struct Iso8583SpecReading {
  std::optional<Iso8583Spec> spec;  // empty when refused
  std::string error;                // the refusal sentence; empty when read
};

// Reads the layout file's text; `file_name` names it in refusals.
Iso8583SpecReading ParseIso8583Spec(std::string_view json, std::string_view file_name);

// Reads the file at `path` (refused when it cannot be read) and parses it; the path names it.
Iso8583SpecReading ReadIso8583SpecFile(const std::string& path);

}  // namespace tobri
