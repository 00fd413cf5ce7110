#!/usr/bin/env bash
# build_mime_database.sh SHARE DEFINITION
# Builds SHARE/mime as a desktop would after installing DEFINITION beside the system's own
# types, so that lookups see any clash with them. update-mime-database rejects malformed
# definitions and warns about doubtful ones; both fail here.
set -euo pipefail
share=$1 definition=$2
rm -rf "$share/mime"
mkdir -p "$share/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$definition" "$share/mime/packages/"
# Pointed at SHARE, as the lookups will be; otherwise it warns that nothing would find it.
output=$(XDG_DATA_HOME="$share" XDG_DATA_DIRS="$share" update-mime-database "$share/mime" 2>&1)
if [[ -n "$output" ]]; then
    printf '%s\n' "$output"
    exit 1
fi
