// The DUKPT page's heaviest derivation: an AES-256 BDK, a counter with the most bits a device
// uses (16, so 16 intermediate keys), the initial key, transaction key and an AES-256 working key,
// as one click derives them.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "payments/dukpt_aes.h"

namespace tobri {
namespace {

// The supplement's AES-256 BDK and initial key ID, its counter FFFF0000.
// clang-format off
constexpr uint8_t kBdk[32] = {
    0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10, 0xF1, 0xF1, 0xF1, 0xF1, 0xF1, 0xF1, 0xF1, 0xF1,
    0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10, 0xF1, 0xF1, 0xF1, 0xF1, 0xF1, 0xF1, 0xF1, 0xF1};
// clang-format on
constexpr uint8_t kKsn[DukptAesKsnBytes] = {0x12, 0x34, 0x56, 0x78, 0x90, 0x12,
                                            0x34, 0x56, 0xFF, 0xFF, 0x00, 0x00};

void BM_DukptAes256WorstCounter(benchmark::State& state) {
  DukptAesKeys keys;
  for (auto _ : state) {
    const DukptCheck check =
        DukptAesDeriveKeys(kBdk, sizeof kBdk, kKsn, sizeof kKsn, DukptAesKeyUsage::kDataEncryption,
                           DukptAesKeyType::kAes256, keys);
    benchmark::DoNotOptimize(check);
    benchmark::DoNotOptimize(keys);
  }
}
BENCHMARK(BM_DukptAes256WorstCounter)->Name("DukptAes256/tobri");

}  // namespace
}  // namespace tobri
