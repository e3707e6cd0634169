// AES, FIPS 197, on the x86 AES instructions (AES-NI): one AESENC or AESDEC a round over the key
// schedule the table engine prepares (aes_tt.h). It exists for CFB-8, which runs a whole block
// for every byte of the message: a block here takes a few nanoseconds where the T-tables take
// about a hundred. The block-cipher interface picks it at run time where the processor has the
// instructions (block_cipher.cpp); the T-table engine stays for every other processor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ciphers/aes_tt.h"

namespace tobri {

// Whether this processor has the AES instructions and SSSE3 (for the byte shuffle); always false
// off x86-64. Asked of the processor once.
bool AesNiAvailable();

// `blocks` whole blocks from in to out; out may equal in (in place), no other overlap. Only where
// AesNiAvailable() holds: on an x86-64 processor without the instructions they would fault (off
// x86-64 they run the T-table engine).
void AesNiEncryptBlocks(const AesTtSchedule& schedule, const uint8_t* in, uint8_t* out,
                        size_t blocks);
void AesNiDecryptBlocks(const AesTtSchedule& schedule, const uint8_t* in, uint8_t* out,
                        size_t blocks);

}  // namespace tobri
