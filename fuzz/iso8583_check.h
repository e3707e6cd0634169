// The ISO 8583 fuzzers' cases. fuzz_iso8583: a choice of built-in layout and length header, then
// the message's bytes. fuzz_iso8583_spec: a layout file's text (up to the first lone backslash),
// then a message decoded under it when it is read. Checks: a refusal is one sentence and leaves
// nothing else; a layout file is either read or refused; an accepted message's elements stand in
// ascending order inside it, one after another up to its end, with the MTI and bitmaps the decoded
// text shows; encoding the decoded values gives a message that decodes to the same values. Empty
// when all rules held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tobri::fuzz {

std::string CheckIso8583Input(const uint8_t* data, size_t size);
std::string CheckIso8583SpecInput(const uint8_t* data, size_t size);

}  // namespace tobri::fuzz
