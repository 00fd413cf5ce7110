#!/usr/bin/env bash
# Builds everything and runs every test twice: once in a plain debug build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer, where the fuzz targets also run for a while.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh --test
export QT_QPA_PLATFORM=offscreen

cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev

cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
