#!/usr/bin/env bash
# Makes the Debian package of both programs from an optimised build:
# build/release/zelvancup_<version>_<architecture>.deb, its dependencies worked out from the
# programs. Install it with: apt-get install ./build/release/zelvancup_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
# CPack gives the package's folders, and the parts inside the package file, the modes they get
# here: the usual ones, whatever the caller's umask, so that the package is the same for anyone.
umask 022

bash tools/install-deps.sh --package
cmake --preset release
cmake --build --preset release
cpack --preset release
