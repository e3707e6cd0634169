// The block ciphers as the Workbench's drop-down lists offer them.
#pragma once

#include "app/choice_rows.h"
#include "ciphers/block_cipher.h"

namespace tobri {

struct CipherRow {
  const char* item;
  const char* value;
  const BlockCipher* cipher;
};

// DES, 3DES and AES first: the ciphers MACs are computed with.
inline constexpr CipherRow kBlockCipherRows[] = {
    {"DES", "des", &DesCipher},
    {"3DES", "3des", &TripleDesCipher},
    {"AES", "aes", &AesCipher},
    {"IDEA", "idea", &IdeaCipher},
    {"CAST-128", "cast128", &Cast128Cipher},
};
inline constexpr size_t kMacCipherRows = 3;

}  // namespace tobri
