// Blocks encrypted with a fresh key schedule, the way every click runs an engine, measured beside
// OpenSSL's low-level calls doing the same job (key set-up included), so that the ratio survives
// a noisy machine. Triple DES is the pages' own two-key EDE over DesCryptBlock. Last, AES's two
// block engines one block at a time on a prepared schedule, the way CFB-8 calls them.
#include <benchmark/benchmark.h>
#include <openssl/aes.h>
#include <openssl/cast.h>
#include <openssl/des.h>

#include <cstdint>

#include "ciphers/aes.h"
#include "ciphers/aes_ni.h"
#include "ciphers/aes_tt.h"
#include "ciphers/cast128.h"
#include "ciphers/des.h"
#include "ciphers/idea.h"
#include "ciphers/triple_des.h"

namespace tobri {
namespace {

// The FIPS 46-3 / SP 800-67 style test key and block, as words and as OpenSSL's bytes.
constexpr uint32_t kDesKey[2] = {0x13345779, 0x9bbcdff1};
constexpr uint32_t kTripleDesKey[TripleDesKeyWords] = {0x01234567, 0x89abcdef, 0x23456789,
                                                       0xabcdef01};
constexpr uint32_t kIv[2] = {0xf69f2445, 0xdf4f9b17};
DES_cblock kOpenSslDesKey = {0x13, 0x34, 0x57, 0x79, 0x9b, 0xbc, 0xdf, 0xf1};
DES_cblock kOpenSslK1 = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
DES_cblock kOpenSslK2 = {0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0x01};
const DES_cblock kOpenSslIv = {0xf6, 0x9f, 0x24, 0x45, 0xdf, 0x4f, 0x9b, 0x17};

void BM_DesCryptBlock(benchmark::State& state) {
  uint32_t block[2] = {0x01234567, 0x89abcdef};
  for (auto _ : state) {
    DesCryptBlock(block, kDesKey, kEncrypt);
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(BM_DesCryptBlock)->Name("Des/tobri");

void BM_OpenSslDes(benchmark::State& state) {
  DES_cblock block = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
  for (auto _ : state) {
    DES_key_schedule schedule;
    DES_set_key_unchecked(&kOpenSslDesKey, &schedule);
    DES_ecb_encrypt(&block, &block, &schedule, DES_ENCRYPT);
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(BM_OpenSslDes)->Name("Des/openssl");

// Two-key triple DES on `state.range(0)` independent blocks, as the 3DES page's two choices.
void BM_TripleDesCryptBlock(benchmark::State& state) {
  uint32_t blocks[2][2] = {{0x01234567, 0x89abcdef}, {0xfedcba98, 0x76543210}};
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) TripleDesCryptBlock(blocks[i], kTripleDesKey, kEncrypt);
    benchmark::DoNotOptimize(blocks);
  }
}
BENCHMARK(BM_TripleDesCryptBlock)->Name("TripleDes/tobri")->Arg(1)->Arg(2);

void BM_OpenSslTripleDes(benchmark::State& state) {
  DES_cblock blocks[2] = {{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef},
                          {0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10}};
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    DES_key_schedule k1, k2;
    DES_set_key_unchecked(&kOpenSslK1, &k1);
    DES_set_key_unchecked(&kOpenSslK2, &k2);
    for (int i = 0; i < count; ++i)
      DES_ecb3_encrypt(&blocks[i], &blocks[i], &k1, &k2, &k1, DES_ENCRYPT);
    benchmark::DoNotOptimize(blocks);
  }
}
BENCHMARK(BM_OpenSslTripleDes)->Name("TripleDes/openssl")->Arg(1)->Arg(2);

// CBC over the page's two blocks.
void BM_TripleDesCbc(benchmark::State& state) {
  uint32_t blocks[4] = {0x01234567, 0x89abcdef, 0xfedcba98, 0x76543210};
  for (auto _ : state) {
    TripleDesCbcCrypt(blocks, 2, kIv, kTripleDesKey, kEncrypt);
    benchmark::DoNotOptimize(blocks);
  }
}
BENCHMARK(BM_TripleDesCbc)->Name("TripleDesCbc/tobri");

void BM_OpenSslTripleDesCbc(benchmark::State& state) {
  unsigned char blocks[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef,
                              0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10};
  for (auto _ : state) {
    DES_key_schedule k1, k2;
    DES_set_key_unchecked(&kOpenSslK1, &k1);
    DES_set_key_unchecked(&kOpenSslK2, &k2);
    DES_cblock iv;
    for (int i = 0; i < 8; ++i) iv[i] = kOpenSslIv[i];
    DES_ede3_cbc_encrypt(blocks, blocks, sizeof blocks, &k1, &k2, &k1, &iv, DES_ENCRYPT);
    benchmark::DoNotOptimize(blocks);
  }
}
BENCHMARK(BM_OpenSslTripleDesCbc)->Name("TripleDesCbc/openssl");

void BM_AesCryptBlock(benchmark::State& state) {
  int32_t block[16] = {0x32, 0x88, 0x31, 0xe0, 0x43, 0x5a, 0x31, 0x37,
                       0xf6, 0x30, 0x98, 0x07, 0xa8, 0x8d, 0xa2, 0x34};
  const int32_t key[16] = {0x2b, 0x28, 0xab, 0x09, 0x7e, 0xae, 0xf7, 0xcf,
                           0x15, 0xd2, 0x15, 0x4f, 0x16, 0xa6, 0x88, 0x3c};
  for (auto _ : state) {
    AesCryptBlock(block, key, kEncrypt);
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(BM_AesCryptBlock)->Name("Aes/tobri");

void BM_OpenSslAes(benchmark::State& state) {
  uint8_t block[16] = {0x32, 0x43, 0xf6, 0xa8, 0x88, 0x5a, 0x30, 0x8d,
                       0x31, 0x31, 0x98, 0xa2, 0xe0, 0x37, 0x07, 0x34};
  const uint8_t key[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                           0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
  for (auto _ : state) {
    AES_KEY schedule;
    AES_set_encrypt_key(key, 128, &schedule);
    AES_encrypt(block, block, &schedule);
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(BM_OpenSslAes)->Name("Aes/openssl");

// One block a call on a prepared schedule of state.range(0) key bytes, each block the last one's
// output, as CFB-8 runs AES once for every byte of a message: the T-tables beside the processor's
// AES instructions and OpenSSL's AES_encrypt.
void BM_AesOneBlock(benchmark::State& state, decltype(&AesTtEncryptBlocks) encrypt_blocks) {
  if (encrypt_blocks == AesNiEncryptBlocks && !AesNiAvailable()) {
    state.SkipWithError("this processor has no AES instructions");
    return;
  }
  uint8_t key[32];
  for (int i = 0; i < 32; ++i) key[i] = static_cast<uint8_t>(i);
  AesTtSchedule schedule;
  AesTtPrepareKey(key, static_cast<size_t>(state.range(0)), schedule);
  uint8_t block[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                       0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
  for (auto _ : state) {
    encrypt_blocks(schedule, block, block, 1);
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK_CAPTURE(BM_AesOneBlock, tables, AesTtEncryptBlocks)
    ->Name("AesBlock/tables")
    ->Arg(16)
    ->Arg(32);
BENCHMARK_CAPTURE(BM_AesOneBlock, instructions, AesNiEncryptBlocks)
    ->Name("AesBlock/instructions")
    ->Arg(16)
    ->Arg(32);

void BM_OpenSslAesOneBlock(benchmark::State& state) {
  uint8_t key[32];
  for (int i = 0; i < 32; ++i) key[i] = static_cast<uint8_t>(i);
  AES_KEY schedule;
  AES_set_encrypt_key(key, static_cast<int>(8 * state.range(0)), &schedule);
  uint8_t block[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                       0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
  for (auto _ : state) {
    AES_encrypt(block, block, &schedule);
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(BM_OpenSslAesOneBlock)->Name("AesBlock/openssl")->Arg(16)->Arg(32);

// Decryption also builds the inverse subkey table, with an extended Euclid per multiplicative key.
void BM_IdeaCryptBlock(benchmark::State& state) {
  uint16_t block[4] = {0x0000, 0x0001, 0x0002, 0x0003};
  const uint16_t key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const CipherDirection direction = static_cast<CipherDirection>(state.range(0));
  for (auto _ : state) {
    IdeaCryptBlock(block, key, direction);
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(BM_IdeaCryptBlock)->Name("Idea/tobri")->Arg(kEncrypt)->Arg(kDecrypt);

void BM_CastCryptBlock(benchmark::State& state) {
  uint8_t block[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
  const uint8_t key[16] = {0x01, 0x23, 0x45, 0x67, 0x12, 0x34, 0x56, 0x78,
                           0x23, 0x45, 0x67, 0x89, 0x34, 0x56, 0x78, 0x9a};
  for (auto _ : state) {
    CastCryptBlock(block, key, kEncrypt);
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(BM_CastCryptBlock)->Name("Cast128/tobri");

void BM_OpenSslCast(benchmark::State& state) {
  uint8_t block[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
  const uint8_t key[16] = {0x01, 0x23, 0x45, 0x67, 0x12, 0x34, 0x56, 0x78,
                           0x23, 0x45, 0x67, 0x89, 0x34, 0x56, 0x78, 0x9a};
  for (auto _ : state) {
    CAST_KEY schedule;
    CAST_set_key(&schedule, 16, key);
    CAST_ecb_encrypt(block, block, &schedule, CAST_ENCRYPT);
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(BM_OpenSslCast)->Name("Cast128/openssl");

}  // namespace
}  // namespace tobri
