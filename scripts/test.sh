#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test; then
# the whole suite again under the sanitizers, from a clang++ build that also holds the fuzz
# targets, and each fuzz target for 15 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
tobri_install_packages "${TOBRI_TEST_PACKAGES[@]}" clang libclang-rt-14-dev
jobs=$(nproc)

# The benchmarks are built and run by bench/run.sh: they measure nothing in a test run.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOBRI_WERROR=ON -DTOBRI_WINDOW=ON \
  -DTOBRI_TESTS=ON -DTOBRI_BENCH=OFF
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# AddressSanitizer and UndefinedBehaviorSanitizer with assertions on; any report aborts the test
# that hit it. With the plain C++ carry loops, so that the suite covers them as well as the x86
# ones.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTOBRI_WERROR=ON -DTOBRI_SANITIZE=ON -DTOBRI_FUZZ=ON -DTOBRI_BENCH=OFF -DTOBRI_PORTABLE_CARRY=ON
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/stress/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# A bounded run of every fuzz target; an input that breaks a rule fails.
TOBRI_FUZZ_BUILD=build-asan bash fuzz/run.sh 15
