// Lengths as the Workbench pages read and name them: how many bytes of a check value or a MAC to
// show, and the key lengths a cipher takes, written out for a message.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "ciphers/block_cipher.h"

namespace tobri {

struct ReadLength {
  size_t count = 0;
  std::string error;  // empty when the text was read
  bool ok() const { return error.empty(); }
};

// A whole decimal number from 1 to `whole`; blanks around it are dropped and an empty text means
// `fallback`. `what` names the field in messages ("Bytes shown").
ReadLength ReadShownLength(std::string_view text, std::string_view what, size_t fallback,
                           size_t whole);

// "8", "16 or 24", "16, 24 or 32"; an unbroken run of more than three as "5 to 16".
std::string JoinLengths(std::span<const size_t> lengths);

// The variant a key of `key_bytes` bytes selects, with its length: "DES (8 bytes)", "3DES two-key
// (16 bytes)", "AES-256 (32 bytes)", "CAST-128 (10 bytes)". The cipher takes that length.
std::string KeyVariant(const BlockCipher& cipher, size_t key_bytes);

}  // namespace tobri
