#!/usr/bin/env bash
# Installs what is missing, builds the calculator's window (no tests, no benchmarks) and opens it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
tobri_install_packages
tobri_use_ccache
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${TOBRI_CMAKE_LAUNCHER[@]}" \
  -DTOBRI_WINDOW=ON -DTOBRI_TESTS=OFF -DTOBRI_BENCH=OFF
cmake --build build -j"$(nproc)" --target tobri
exec ./build/tobri
