#!/usr/bin/env bash
# Builds and runs the benchmarks in one CMake build type, RelWithDebInfo (the project's default)
# unless named, in build-bench-<type> (e.g. build-bench-release) unless BUILD_DIR says otherwise:
# - tobri_bench: every benchmark beside OpenSSL or GMP doing the same job, every page's heaviest
#   click, then the table of ratios and targets, headed by the build type and flags;
# - start_time, under a virtual X display: the window's start to its notice, tobri-cli as a
#   whole process beside `openssl enc`, and tobri-cli batch's DES requests a second beside one
#   process a request, and beside a tobri-cli holding every page twice.
# Usage: bench/run.sh [BUILD_TYPE] [tobri_bench arguments], e.g. `bench/run.sh Release` or
# `bench/run.sh Release --benchmark_filter=DigitsPowMod --benchmark_repetitions=3`.
# Exits with 1 when a target is missed.
# Run it on an otherwise idle machine: the ratios hold on a busy one, the times do not.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
tobri_install_packages "${TOBRI_TEST_PACKAGES[@]}" openssl
tobri_use_ccache
type=RelWithDebInfo
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  type="$1"
  shift
fi
build="${BUILD_DIR:-build-bench-${type,,}}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${TOBRI_CMAKE_LAUNCHER[@]}" \
  -DTOBRI_BENCH=ON -DTOBRI_TESTS=OFF
cmake --build "$build" -j"$(nproc)" --target tobri_bench start_time tobri tobri-cli doubled_pages_cli
status=0
"$build/bench/tobri_bench" "$@" || status=1
xvfb-run -a -s "-screen 0 1024x768x24" \
  "$build/bench/start_time" "$build/tobri" "$build/tobri-cli" "$build/bench/doubled_pages_cli" ||
  status=1
exit $status
