#!/usr/bin/env bash
# Puts axe-core's axe.min.js, the accessibility engine that the browser tests run on the pages
# the programs make, in a cache shared by every build folder, and prints its path. It is fetched
# from the npm registry by npm once, checked against the digest pinned here, and found there
# from then on.
#
#   bash tools/fetch-axe-core.sh [CACHE]     CACHE: default ${XDG_CACHE_HOME:-~/.cache}/zelvancup
set -euo pipefail

version=4.10.3
integrity=sha512-Xm7bpRXnDSX2YE2YFfBk2FnF0ep6tmG7xPh8iHee8MIcrgq762Nkce856dYtJYLkuIoYZvGfTs/PbZhideTcEg==

cache=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/zelvancup}
folder="$cache/axe-core-$version"
if [[ -s "$folder/axe.min.js" ]]; then
    echo "$folder/axe.min.js"
    exit 0
fi
if ! command -v npm >/dev/null; then
    echo "fetch-axe-core: no npm here to fetch axe-core with: bash tools/install-deps.sh --test" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! tarball=$(cd "$work" && npm pack "axe-core@$version" --silent 2>"$work/npm.log"); then
    cat "$work/npm.log" >&2
    echo "fetch-axe-core: npm could not fetch axe-core $version" >&2
    exit 1
fi
digest=$(python3 -c 'import base64, hashlib, sys
print("sha512-" + base64.b64encode(hashlib.sha512(open(sys.argv[1], "rb").read()).digest()).decode())' \
    "$work/$tarball")
if [[ $digest != "$integrity" ]]; then
    echo "fetch-axe-core: axe-core $version from the registry is not the one pinned here" >&2
    exit 1
fi
tar -xzf "$work/$tarball" -C "$work" package/axe.min.js
mkdir -p "$folder"
# Whole or not at all, for a test that runs beside this one.
mv "$work/package/axe.min.js" "$folder/axe.min.js.$$"
mv "$folder/axe.min.js.$$" "$folder/axe.min.js"
echo "$folder/axe.min.js"
