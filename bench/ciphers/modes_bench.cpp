// One mebibyte through every cipher and mode of the block-cipher interface, key schedule
// included, beside OpenSSL's EVP interface doing the same job where it has the combination
// (single DES and CAST5 from its legacy provider; it has no IDEA and no DES or CAST5 CTR here).
// Named "Modes/<cipher>/<mode>/tobri" and ".../openssl"; bench_main.cpp pairs them. AES CFB-8
// also runs on the T-table engine alone ("AesTablesModes/..."), beside the engine AesCipher picks.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ciphers/aes_tt.h"
#include "ciphers/modes.h"

namespace tobri {
namespace {

constexpr size_t Mebibyte = size_t{1} << 20;

struct ModeJob {
  const char* cipher_name;  // as the benchmark names it
  const BlockCipher* cipher;
  size_t key_bytes;
  CipherMode mode;
  const char* mode_name;
  const char* evp_name;  // null: OpenSSL has no such cipher here
};

// clang-format off
const ModeJob Jobs[] = {
    {"DES",     &DesCipher,        8, CipherMode::kEcb,  "ECB",  "DES-ECB"},
    {"DES",     &DesCipher,        8, CipherMode::kCbc,  "CBC",  "DES-CBC"},
    {"DES",     &DesCipher,        8, CipherMode::kCfb,  "CFB",  "DES-CFB"},
    {"DES",     &DesCipher,        8, CipherMode::kCfb8, "CFB8", "DES-CFB8"},
    {"DES",     &DesCipher,        8, CipherMode::kOfb,  "OFB",  "DES-OFB"},
    {"DES",     &DesCipher,        8, CipherMode::kCtr,  "CTR",  nullptr},
    {"3DES-2",  &TripleDesCipher, 16, CipherMode::kEcb,  "ECB",  "DES-EDE-ECB"},
    {"3DES-2",  &TripleDesCipher, 16, CipherMode::kCbc,  "CBC",  "DES-EDE-CBC"},
    {"3DES-2",  &TripleDesCipher, 16, CipherMode::kCfb,  "CFB",  "DES-EDE-CFB"},
    {"3DES-2",  &TripleDesCipher, 16, CipherMode::kOfb,  "OFB",  "DES-EDE-OFB"},
    {"3DES-3",  &TripleDesCipher, 24, CipherMode::kEcb,  "ECB",  "DES-EDE3-ECB"},
    {"3DES-3",  &TripleDesCipher, 24, CipherMode::kCbc,  "CBC",  "DES-EDE3-CBC"},
    {"3DES-3",  &TripleDesCipher, 24, CipherMode::kCfb,  "CFB",  "DES-EDE3-CFB"},
    {"3DES-3",  &TripleDesCipher, 24, CipherMode::kCfb8, "CFB8", "DES-EDE3-CFB8"},
    {"3DES-3",  &TripleDesCipher, 24, CipherMode::kOfb,  "OFB",  "DES-EDE3-OFB"},
    {"3DES-3",  &TripleDesCipher, 24, CipherMode::kCtr,  "CTR",  nullptr},
    {"AES-128", &AesCipher,       16, CipherMode::kEcb,  "ECB",  "AES-128-ECB"},
    {"AES-128", &AesCipher,       16, CipherMode::kCbc,  "CBC",  "AES-128-CBC"},
    {"AES-128", &AesCipher,       16, CipherMode::kCfb,  "CFB",  "AES-128-CFB"},
    {"AES-128", &AesCipher,       16, CipherMode::kCfb8, "CFB8", "AES-128-CFB8"},
    {"AES-128", &AesCipher,       16, CipherMode::kOfb,  "OFB",  "AES-128-OFB"},
    {"AES-128", &AesCipher,       16, CipherMode::kCtr,  "CTR",  "AES-128-CTR"},
    {"AES-256", &AesCipher,       32, CipherMode::kEcb,  "ECB",  "AES-256-ECB"},
    {"AES-256", &AesCipher,       32, CipherMode::kCbc,  "CBC",  "AES-256-CBC"},
    {"AES-256", &AesCipher,       32, CipherMode::kCfb,  "CFB",  "AES-256-CFB"},
    {"AES-256", &AesCipher,       32, CipherMode::kCfb8, "CFB8", "AES-256-CFB8"},
    {"AES-256", &AesCipher,       32, CipherMode::kOfb,  "OFB",  "AES-256-OFB"},
    {"AES-256", &AesCipher,       32, CipherMode::kCtr,  "CTR",  "AES-256-CTR"},
    {"IDEA",    &IdeaCipher,      16, CipherMode::kEcb,  "ECB",  nullptr},
    {"IDEA",    &IdeaCipher,      16, CipherMode::kCbc,  "CBC",  nullptr},
    {"IDEA",    &IdeaCipher,      16, CipherMode::kCfb8, "CFB8", nullptr},
    {"IDEA",    &IdeaCipher,      16, CipherMode::kCfb,  "CFB",  nullptr},
    {"IDEA",    &IdeaCipher,      16, CipherMode::kOfb,  "OFB",  nullptr},
    {"IDEA",    &IdeaCipher,      16, CipherMode::kCtr,  "CTR",  nullptr},
    {"CAST-128",&Cast128Cipher,   16, CipherMode::kEcb,  "ECB",  "CAST5-ECB"},
    {"CAST-128",&Cast128Cipher,   16, CipherMode::kCbc,  "CBC",  "CAST5-CBC"},
    {"CAST-128",&Cast128Cipher,   16, CipherMode::kCfb,  "CFB",  "CAST5-CFB"},
    {"CAST-128",&Cast128Cipher,   16, CipherMode::kCfb8, "CFB8", nullptr},
    {"CAST-128",&Cast128Cipher,   16, CipherMode::kOfb,  "OFB",  "CAST5-OFB"},
    {"CAST-128",&Cast128Cipher,   16, CipherMode::kCtr,  "CTR",  nullptr},
};
// clang-format on

// AES on the T-tables whatever the processor has, as AesCipher ran before it took the AES
// instructions where there are some: CFB-8, one block for every byte, shows the difference most.
void AesTablesEncrypt(const CipherSchedule& schedule, const uint8_t* in, uint8_t* out,
                      size_t blocks) {
  AesTtEncryptBlocks(schedule.aes, in, out, blocks);
}

void AesTablesDecrypt(const CipherSchedule& schedule, const uint8_t* in, uint8_t* out,
                      size_t blocks) {
  AesTtDecryptBlocks(schedule.aes, in, out, blocks);
}

const BlockCipher AesTablesCipher = {"AES",
                                     AesCipher.block_bytes,
                                     AesCipher.key_lengths,
                                     AesCipher.prepare_key,
                                     AesTablesEncrypt,
                                     AesTablesDecrypt};

// clang-format off
const ModeJob AesTablesJobs[] = {
    {"AES-128", &AesTablesCipher, 16, CipherMode::kCfb8, "CFB8", nullptr},
    {"AES-256", &AesTablesCipher, 32, CipherMode::kCfb8, "CFB8", nullptr},
};
// clang-format on

std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
  return bytes;
}

void Ours(benchmark::State& state, const ModeJob& job) {
  const std::vector<uint8_t> key = Pattern(job.key_bytes);
  const std::vector<uint8_t> iv = Pattern(job.cipher->block_bytes);
  std::vector<uint8_t> data = Pattern(Mebibyte);
  for (auto _ : state) {
    CipherSchedule schedule;
    job.cipher->prepare_key(key.data(), key.size(), schedule);
    CryptWithMode(*job.cipher, schedule, job.mode, kEncrypt, iv.data(), data.data(), data.size());
    benchmark::DoNotOptimize(data.data());
  }
}

void Theirs(benchmark::State& state, const ModeJob& job) {
  OSSL_PROVIDER_load(nullptr, "legacy");
  OSSL_PROVIDER_load(nullptr, "default");
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, job.evp_name, nullptr);
  if (cipher == nullptr) {
    state.SkipWithError("OpenSSL has no such cipher");
    return;
  }
  const std::vector<uint8_t> key = Pattern(job.key_bytes);
  const std::vector<uint8_t> iv = Pattern(job.cipher->block_bytes);
  std::vector<uint8_t> data = Pattern(Mebibyte);
  std::vector<uint8_t> out(Mebibyte + 32);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int n = 0;
    EVP_EncryptInit_ex(ctx, cipher, nullptr, key.data(), iv.data());
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, out.data(), &n, data.data(), static_cast<int>(data.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + n, &n);
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(cipher);
}

const bool Registered = [] {
  for (const ModeJob& job : Jobs) {
    const std::string name = std::string("Modes/") + job.cipher_name + "/" + job.mode_name;
    benchmark::RegisterBenchmark((name + "/tobri").c_str(), Ours, job)
        ->Unit(benchmark::kMillisecond);
    if (job.evp_name != nullptr) {
      benchmark::RegisterBenchmark((name + "/openssl").c_str(), Theirs, job)
          ->Unit(benchmark::kMillisecond);
    }
  }
  // Named apart from "Modes/", whose AES rows are held to the page's target.
  for (const ModeJob& job : AesTablesJobs) {
    const std::string name = std::string("AesTablesModes/") + job.cipher_name + "/" + job.mode_name;
    benchmark::RegisterBenchmark(name.c_str(), Ours, job)->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace tobri
