// The two AES engines over whole blocks, each through its own functions: the T-tables and the
// processor's AES instructions on the known answers of FIPS 197 Appendix C and NIST SP 800-38A
// F.1 (ECB, four blocks in one call), then the instructions against the tables on random keys of
// every length and runs of up to 40 blocks. The instructions' tests are skipped on a processor
// without them; the block-cipher interface's tests run whichever of the two it picks.
#include "ciphers/aes_ni.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "ciphers/aes_tt.h"
#include "tests/ciphers/cipher_test_support.h"

namespace tobri::testing {
namespace {

using RunFunction = void (*)(const AesTtSchedule&, const uint8_t*, uint8_t*, size_t);

struct AesBlocksEngine {
  const char* name;
  bool (*available)();
  RunFunction encrypt;
  RunFunction decrypt;
};

bool Always() {
  return true;
}

const AesBlocksEngine Tables = {"Tables", Always, AesTtEncryptBlocks, AesTtDecryptBlocks};
const AesBlocksEngine Instructions = {"Instructions", AesNiAvailable, AesNiEncryptBlocks,
                                      AesNiDecryptBlocks};

// The engine behind the test runners' face: the schedule prepared from the key on every call.
BlocksFunction Blocks(const AesBlocksEngine& engine) {
  return [&engine](const Bytes& key, const uint8_t* in, uint8_t* out, size_t blocks,
                   CipherDirection direction) {
    AesTtSchedule schedule;
    ASSERT_TRUE(AesTtPrepareKey(key.data(), key.size(), schedule));
    (direction == kEncrypt ? engine.encrypt : engine.decrypt)(schedule, in, out, blocks);
  };
}

constexpr const char* NoInstructions = "this processor has no AES instructions (or no SSSE3)";

using EngineCase = std::tuple<const AesBlocksEngine*, CipherCase>;

class AesEngineKnownAnswer : public ::testing::TestWithParam<EngineCase> {};

TEST_P(AesEngineKnownAnswer, EncryptsAndDecryptsInAndOutOfPlace) {
  const AesBlocksEngine& engine = *std::get<0>(GetParam());
  if (!engine.available()) GTEST_SKIP() << NoInstructions;
  CheckBlocksKnownAnswer(Blocks(engine), std::get<1>(GetParam()), AesBlockBytes);
}

// Appendix C once (its inverse-cipher groups hold the same rows), and the ECB examples of every
// key length.
std::vector<CipherCase> AesEcbCases() {
  return LoadCipherCases("aes_modes.json", [](const std::string& group) {
    return (group.starts_with("FIPS 197 C.") && group.ends_with("(cipher)")) ||
           (group.starts_with("F.1.") && group.ends_with(".Encrypt"));
  });
}

std::string EngineCaseName(const ::testing::TestParamInfo<EngineCase>& info) {
  const CipherCase& c = std::get<1>(info.param);
  std::string name = std::get<0>(info.param)->name;
  for (char ch : c.group) {
    if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
  }
  return name + "_" + std::to_string(c.index);
}

INSTANTIATE_TEST_SUITE_P(FIPS197_SP800_38A, AesEngineKnownAnswer,
                         ::testing::Combine(::testing::Values(&Tables, &Instructions),
                                            ::testing::ValuesIn(AesEcbCases())),
                         EngineCaseName);

TEST(AesNi, AgreesWithTheTableEngine) {
  if (!AesNiAvailable()) GTEST_SKIP() << NoInstructions;
  CompareBlockEngines(Blocks(Tables), Blocks(Instructions), {16, 24, 32}, AesBlockBytes, 2000, 40);
}

}  // namespace
}  // namespace tobri::testing
