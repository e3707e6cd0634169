// What a careful HSM checks in a key block header before it wraps a key behind it (ASC X9
// TR-31:2018 section A.5, ANSI X9.143 tables 2 to 9): codes the standards define, the reserved
// field, a key length its algorithm takes, and a key no stronger than the KBPK that protects it.
// Wrapping refuses a header that breaks one; unwrapping reads an authentic block that breaks one
// and says so.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "payments/key_block_header.h"

namespace tobri {

// The rules the header's own codes break, each a clause without its full stop ("key usage Q9 is
// not one the standards define"), in the order of the header's fields: key usage, algorithm,
// mode of use and exportability codes the standards do not define (numeric key usages,
// algorithms and modes of use are the proprietary ones the standards leave to the parties), and
// a reserved field (bytes 14-15) other than "00".
std::vector<std::string> HeaderCodeObjections(const KeyBlockHeader& header);

// The rules a key of key_bytes breaks behind this header under a KBPK of kbpk_bytes of the
// header's version: a length its algorithm does not take (DEA 8 bytes, TDEA 16 or 24, AES 16, 24
// or 32), or a key stronger than the KBPK protects (AES under a TDEA KBPK, a longer AES key than
// an AES KBPK, three-key TDEA under two-key TDEA). A kbpk_bytes of 0 leaves the strength alone.
std::vector<std::string> KeyObjections(const KeyBlockHeader& header, size_t key_bytes,
                                       size_t kbpk_bytes);

// Clauses as sentences: each one's first letter in upper case and a full stop, joined by a space.
std::string AsSentences(const std::vector<std::string>& clauses);

}  // namespace tobri
