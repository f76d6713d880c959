#!/usr/bin/env bash
# Builds everything and runs the whole test suite. Extra arguments go to ctest
# (for example -L riding).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@"
