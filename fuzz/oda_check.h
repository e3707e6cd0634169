// The offline data authentication fuzzer's case. The first byte chooses: (a) recovered data X of
// the fuzzer's bytes, signed with a fixed 512-bit test key pair, recovered as one of the four
// objects with fuzzed remainder, exponent, PAN, date and terminal data; (b) an object of any
// length and bytes under that key; (c) the CDA response reader on the bytes themselves; (d) a
// SSAD and an SDAD signed with fuzzed fields and verified. Checks: the lines are the book's for the
// object, in order; a key is given only when every line is ok; the recovered data is X and every
// hash input starts with its bytes 1 to N - 22; nothing is recovered from an object of the wrong
// length or not below the modulus; a refused response keeps nothing and an accepted one points
// into the response; a signature made recovers good. Empty when all rules held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tobri::fuzz {

std::string CheckOdaInput(const uint8_t* data, size_t size);

}  // namespace tobri::fuzz
