#!/usr/bin/env bash
# Builds the window alone in an optimised build and starts it; arguments go to the window. It
# installs only what the window needs. Without a display the window says so itself and exits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

(
    cd "$root"
    bash tools/install-deps.sh --window
    cmake --preset window
    cmake --build --preset window
)
# Started from the caller's folder, so that a relative path given as an argument means there.
exec "$root/build/window/app/qt/ZelvanCup" "$@"
