#!/usr/bin/env bash
# Builds the window in an optimised build and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target ZelvanCup
exec build/release/app/qt/ZelvanCup
