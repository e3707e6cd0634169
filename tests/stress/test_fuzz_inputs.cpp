// Every seed and every input that once failed a fuzz target, run through the target's check in
// the ordinary build: an input that broke a rule stays a test case once it is fixed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/arith_check.h"
#include "fuzz/cipher_check.h"
#include "fuzz/iso8583_check.h"
#include "fuzz/key_block_check.h"
#include "fuzz/oda_check.h"
#include "fuzz/page_check.h"
#include "fuzz/tlv_check.h"
#include "fuzz/workbench_check.h"

namespace tobri::fuzz {
namespace {

struct Target {
  const char* name;
  std::string (*check)(const uint8_t*, size_t);
};

const Target kTargets[] = {
    {"fuzz_pages", CheckPageInput},
    {"fuzz_multiword", CheckMultiwordInput},
    {"fuzz_digits", CheckDigitsInput},
    {"fuzz_ciphers", CheckCipherInput},
    {"fuzz_workbench", CheckWorkbenchInput},
    {"fuzz_keyblock", CheckKeyBlockInput},
    {"fuzz_tlv", CheckTlvInput},
    {"fuzz_iso8583", CheckIso8583Input},
    {"fuzz_iso8583_spec", CheckIso8583SpecInput},
    {"fuzz_oda", CheckOdaInput},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Target& c, std::ostream* out) {
  *out << c.name;
}

class FuzzInputs : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzInputs, SeedsAndRegressionsKeepEveryRule) {
  const Target& target = GetParam();
  const std::filesystem::path fuzz_dir = TOBRI_FUZZ_DIR;
  int inputs = 0;
  for (const char* folder : {"corpus", "regressions"}) {
    const std::filesystem::path dir = fuzz_dir / folder / target.name;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream file(entry.path(), std::ios::binary);
      const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
      EXPECT_EQ(target.check(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
          << entry.path();
      ++inputs;
    }
  }
  EXPECT_GT(inputs, 0) << "no seed corpus in " << (fuzz_dir / "corpus" / target.name);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace tobri::fuzz
