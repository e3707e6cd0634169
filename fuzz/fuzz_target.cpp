// The libFuzzer entry point of one target; TOBRI_FUZZ_CHECK names the check it runs. A broken
// rule is reported and aborts, so that libFuzzer keeps the input as a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/arith_check.h"
#include "fuzz/cipher_check.h"
#include "fuzz/key_block_check.h"
#include "fuzz/page_check.h"
#include "fuzz/tlv_check.h"
#include "fuzz/workbench_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure = tobri::fuzz::TOBRI_FUZZ_CHECK(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "tobri rule broken: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
