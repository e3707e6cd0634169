#!/usr/bin/env bash
# Installs what is missing, builds the calculator's window (no tests, no benchmarks) and opens it.
# The build is the test command's first one: scripts/test.sh afterwards compiles only the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
tobri_install_packages
tobri_use_ccache
tobri_configure_window_build -DTOBRI_TESTS=OFF
cmake --build build -j"$(nproc)" --target tobri
exec ./build/tobri
