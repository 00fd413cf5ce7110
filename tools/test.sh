#!/usr/bin/env bash
# Builds everything and runs every test twice: once in a plain debug build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer, where the fuzz targets also run for a while.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh --test
export QT_QPA_PLATFORM=offscreen

# Layout first: it is the cheapest check and the one a newcomer trips over.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev

cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
