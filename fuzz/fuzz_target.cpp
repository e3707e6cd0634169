// The libFuzzer entry point of every target: one program, linked once, which the build puts under
// each target's name (fuzz_pages, fuzz_multiword, ...) and which runs the check its name says. A
// broken rule is reported and aborts, so that libFuzzer keeps the input as a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/arith_check.h"
#include "fuzz/cipher_check.h"
#include "fuzz/iso8583_check.h"
#include "fuzz/key_block_check.h"
#include "fuzz/oda_check.h"
#include "fuzz/page_check.h"
#include "fuzz/tlv_check.h"
#include "fuzz/workbench_check.h"

namespace {

using Check = std::string (*)(const uint8_t* data, size_t size);

struct Target {
  const char* name;
  Check check;
};

const Target kTargets[] = {
    {"fuzz_pages", tobri::fuzz::CheckPageInput},
    {"fuzz_multiword", tobri::fuzz::CheckMultiwordInput},
    {"fuzz_digits", tobri::fuzz::CheckDigitsInput},
    {"fuzz_ciphers", tobri::fuzz::CheckCipherInput},
    {"fuzz_workbench", tobri::fuzz::CheckWorkbenchInput},
    {"fuzz_keyblock", tobri::fuzz::CheckKeyBlockInput},
    {"fuzz_tlv", tobri::fuzz::CheckTlvInput},
    {"fuzz_iso8583", tobri::fuzz::CheckIso8583Input},
    {"fuzz_iso8583_spec", tobri::fuzz::CheckIso8583SpecInput},
    {"fuzz_oda", tobri::fuzz::CheckOdaInput},
};

// Chosen once, from the program's name, before the first input.
Check chosen_check = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** argv) {
  const std::string name = std::filesystem::path((*argv)[0]).filename();
  for (const Target& target : kTargets)
    if (name == target.name) chosen_check = target.check;
  if (chosen_check == nullptr) {
    std::fprintf(stderr, "%s: run this program as one of its targets:", name.c_str());
    for (const Target& target : kTargets) std::fprintf(stderr, " %s", target.name);
    std::fprintf(stderr, "\n");
    std::exit(2);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure = chosen_check(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "tobri rule broken: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
