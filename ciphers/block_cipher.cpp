// The descriptors: each cipher's key lengths, and its prepare and block functions adapted to its
// member of the schedule union.
#include "ciphers/block_cipher.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "ciphers/aes_ni.h"

namespace tobri {
namespace {

// clang-format off
constexpr std::array<size_t, 1> DesKeyLengths = {8};
constexpr std::array<size_t, 2> TripleDesKeyLengths = {16, 24};  // K1 K2 (K3 = K1), K1 K2 K3
constexpr std::array<size_t, 3> AesKeyLengths = {16, 24, 32};    // AES-128, -192, -256
constexpr std::array<size_t, 1> IdeaKeyLengths = {16};
constexpr std::array<size_t, 12> CastKeyLengths = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// clang-format on

// The length is checked against the descriptor's list; engines with one key length take no length.
template <const auto& KeyLengths, auto Member, auto Prepare>
bool PrepareKey(const uint8_t* key, size_t key_bytes, CipherSchedule& schedule) {
  if (std::find(KeyLengths.begin(), KeyLengths.end(), key_bytes) == KeyLengths.end()) return false;
  auto& typed = schedule.*Member;
  if constexpr (std::is_invocable_v<decltype(Prepare), const uint8_t*, decltype(typed)>) {
    Prepare(key, typed);
    return true;
  } else {
    return Prepare(key, key_bytes, typed);
  }
}

template <auto Member, auto Run>
void RunBlocks(const CipherSchedule& schedule, const uint8_t* in, uint8_t* out, size_t blocks) {
  Run(schedule.*Member, in, out, blocks);
}

// AES on the processor's AES instructions where it has them, else on the T-tables; both read the
// same prepared schedule, so a schedule serves either.
template <auto WithInstructions, auto WithTables>
void RunAesBlocks(const CipherSchedule& schedule, const uint8_t* in, uint8_t* out, size_t blocks) {
  if (AesNiAvailable()) {
    WithInstructions(schedule.aes, in, out, blocks);
  } else {
    WithTables(schedule.aes, in, out, blocks);
  }
}

}  // namespace

const BlockCipher DesCipher = {
    "DES",
    DesBlockBytes,
    DesKeyLengths,
    PrepareKey<DesKeyLengths, &CipherSchedule::des, DesSpPrepareKey>,
    RunBlocks<&CipherSchedule::des, DesSpEncryptBlocks>,
    RunBlocks<&CipherSchedule::des, DesSpDecryptBlocks>,
};
const BlockCipher TripleDesCipher = {
    "3DES",
    TripleDesBlockBytes,
    TripleDesKeyLengths,
    PrepareKey<TripleDesKeyLengths, &CipherSchedule::triple_des, TripleDesPrepareKey>,
    RunBlocks<&CipherSchedule::triple_des, TripleDesEncryptBlocks>,
    RunBlocks<&CipherSchedule::triple_des, TripleDesDecryptBlocks>,
};
const BlockCipher AesCipher = {
    "AES",
    AesBlockBytes,
    AesKeyLengths,
    PrepareKey<AesKeyLengths, &CipherSchedule::aes, AesTtPrepareKey>,
    RunAesBlocks<AesNiEncryptBlocks, AesTtEncryptBlocks>,
    RunAesBlocks<AesNiDecryptBlocks, AesTtDecryptBlocks>,
};
const BlockCipher IdeaCipher = {
    "IDEA",
    IdeaBlockBytes,
    IdeaKeyLengths,
    PrepareKey<IdeaKeyLengths, &CipherSchedule::idea, IdeaPrepareKey>,
    RunBlocks<&CipherSchedule::idea, IdeaEncryptBlocks>,
    RunBlocks<&CipherSchedule::idea, IdeaDecryptBlocks>,
};
const BlockCipher Cast128Cipher = {
    "CAST-128",
    size_t{CastBlockBytes},
    CastKeyLengths,
    PrepareKey<CastKeyLengths, &CipherSchedule::cast, CastPrepareKey>,
    RunBlocks<&CipherSchedule::cast, CastEncryptBlocks>,
    RunBlocks<&CipherSchedule::cast, CastDecryptBlocks>,
};

std::span<const BlockCipher* const> BlockCiphers() {
  static const BlockCipher* const all[] = {&DesCipher, &TripleDesCipher, &AesCipher, &IdeaCipher,
                                           &Cast128Cipher};
  return all;
}

bool AcceptsKeyLength(const BlockCipher& cipher, size_t key_bytes) {
  return std::find(cipher.key_lengths.begin(), cipher.key_lengths.end(), key_bytes) !=
         cipher.key_lengths.end();
}

void CryptBlocks(const BlockCipher& cipher, const CipherSchedule& schedule,
                 CipherDirection direction, const uint8_t* in, uint8_t* out, size_t blocks) {
  if (direction == kEncrypt) {
    cipher.encrypt(schedule, in, out, blocks);
  } else if (direction == kDecrypt) {
    cipher.decrypt(schedule, in, out, blocks);
  }
}

}  // namespace tobri
