#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test; then
# the suite again under the sanitizers, from a clang++ build that also holds the fuzz targets,
# and each fuzz target for 15 seconds. Nothing runs twice that one build answers for: the stress
# tests (huge inputs, random clicks, the fuzz inputs replayed) are built and run under the
# sanitizers only, the other slow tests (results at scale, the package, the real program) in the
# GCC build only. ccache, when installed, keeps what an earlier run compiled alike. Each phase
# says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
jobs=$(nproc)

phase() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  echo "test.sh: $name took $((SECONDS - start)) s"
}

phase "installing packages" tobri_install_packages "${TOBRI_TEST_PACKAGES[@]}" clang \
  libclang-rt-14-dev
tobri_use_ccache

# The window build of scripts/run.sh, with the tests: after it, only the tests are compiled. The
# benchmarks are built and run by bench/run.sh: they measure nothing in a test run.
tobri_configure_window_build -DTOBRI_TESTS=ON
phase "the GCC build" cmake --build build -j"$jobs"
phase "the GCC build's tests" ctest --test-dir build --output-on-failure -j"$jobs"

# AddressSanitizer and UndefinedBehaviorSanitizer with assertions on; any report aborts the test
# that hit it. With the plain C++ carry loops, so that the suite covers them as well as the x86
# ones.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  "${TOBRI_CMAKE_LAUNCHER[@]}" -DTOBRI_WERROR=ON -DTOBRI_SANITIZE=ON -DTOBRI_FUZZ=ON \
  -DTOBRI_STRESS_TESTS=ON -DTOBRI_BENCH=OFF -DTOBRI_PORTABLE_CARRY=ON
phase "the sanitizer build" cmake --build build-asan -j"$jobs"
sanitizers=(ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
  LSAN_OPTIONS=suppressions="$PWD/tests/stress/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1)
phase "the sanitizer build's tests" env "${sanitizers[@]}" ctest --test-dir build-asan \
  --output-on-failure -j"$jobs" -LE 'slow|stress'
phase "the stress tests" env "${sanitizers[@]}" ctest --test-dir build-asan --output-on-failure \
  -j"$jobs" -L stress

# A bounded run of every fuzz target; an input that breaks a rule fails.
phase "fuzzing" env TOBRI_FUZZ_BUILD=build-asan bash fuzz/run.sh 15
