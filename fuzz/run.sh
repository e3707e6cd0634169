#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ and runs each for SECONDS (default 15) from its seed
# corpus, one on each processor at a time. The corpus grows in a scratch copy; the committed seeds
# stay as they are.
# A target that finds a failing input fails the run: the input is kept in the build folder's artifacts/,
# and once fixed it belongs in fuzz/regressions/<target>/ (tests/stress replays that folder).
#   bash fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
tobri_install_packages clang libclang-rt-14-dev
tobri_use_ccache

seconds=${1:-15}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_pages fuzz_multiword fuzz_digits fuzz_ciphers fuzz_workbench
  fuzz_keyblock fuzz_tlv fuzz_iso8583 fuzz_iso8583_spec fuzz_oda)

# TOBRI_FUZZ_BUILD names a build folder configured with -DTOBRI_FUZZ=ON to reuse (the test
# command's sanitizer build); without it, build-fuzz holds the fuzz targets alone.
build=${TOBRI_FUZZ_BUILD:-build-fuzz}
if [ -z "${TOBRI_FUZZ_BUILD:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    "${TOBRI_CMAKE_LAUNCHER[@]}" \
    -DTOBRI_FUZZ=ON -DTOBRI_TESTS=OFF -DTOBRI_BENCH=OFF -DTOBRI_WINDOW=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

mkdir -p "$build"/artifacts
# One target on each processor at a time: each runs for SECONDS on one.
fuzz_one() {
  local target=$1 status=0
  mkdir -p "$build"/corpus/"$target"
  "$build"/fuzz/"$target" "$build"/corpus/"$target" "fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$build"/artifacts/"$target"- >"$build"/"$target".log 2>&1 || status=$?
  echo "$status" >"$build"/"$target".status
}
running=0
for target in "${targets[@]}"; do
  rm -f "$build"/"$target".status
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
wait

passed=0
failed=0
for target in "${targets[@]}"; do
  log="$build"/$target.log
  if [ "$(cat "$build"/"$target".status 2>/dev/null)" = 0 ]; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$target: ${runs:-?} inputs in ${seconds} s, no failure"
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "$target FAILED:"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|tobri rule broken)' "$log" | head -20 || true
    grep -E '^artifact_prefix|Test unit written' "$log" || true
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
