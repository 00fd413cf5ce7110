#!/usr/bin/env bash
# validate_metainfo.sh METAINFO VERSION
# The AppStream validator must find nothing at all, not even a note. The newest release listed
# must be the version being built, or software centres show a stale one.
set -uo pipefail
metainfo=$1 version=$2

output=$(appstreamcli validate --no-net "$metainfo" 2>&1)
status=$?
findings=$(grep -E '^[EWIP]: ' <<<"$output")
if [[ $status -ne 0 || -n "$findings" ]]; then
    printf '%s\n' "$output"
    echo "validate_metainfo: appstreamcli validate exited with $status" >&2
    exit 1
fi

newest=$(grep -o -m 1 '<release version="[^"]*"' "$metainfo" | cut -d '"' -f 2)
if [[ "$newest" != "$version" ]]; then
    echo "validate_metainfo: the newest release is '$newest', the project's version $version" >&2
    exit 1
fi
