#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test, then
# the same under the sanitizers, then each fuzz target for 15 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
tobri_install_packages
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOBRI_WERROR=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer; any report aborts
# the test that hit it. Without the benchmarks, which measure nothing under a sanitizer, and with
# the plain C++ carry loops, so that the suite covers them as well as the x86 ones.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOBRI_WERROR=ON -DTOBRI_SANITIZE=ON \
  -DTOBRI_BENCH=OFF -DTOBRI_PORTABLE_CARRY=ON
cmake --build build-asan -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/stress/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)"

# A bounded run of every fuzz target (clang++ and libFuzzer); an input that breaks a rule fails.
bash fuzz/run.sh 15
