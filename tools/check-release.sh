#!/usr/bin/env bash
# Checks that a release can be rebuilt: makes it twice with tools/release.sh, from two copies of
# this tree in folders of different names, in two time zones, under two umasks, with two locales
# and minutes apart, and compares the checksums; then lints the Debian package. The copies hold
# the work tree as it is, uncommitted changes included, each committed as one commit with the
# same author, date and message, so that both are the same commit.
#
#   bash tools/check-release.sh
#
# The copies and their builds go in build/release-check; they are removed when the check passes
# and kept for a look when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash tools/install-deps.sh --package --windows --wine --release
check=$root/build/release-check
rm -rf "$check"
mkdir -p "$check"

# The tree's files that git would commit: tracked ones still present and new ones not ignored.
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [[ -e $file || -L $file ]] && printf '%s\0' "$file"; done \
        >"$check/files"
date=$(git log -1 --format=%ct 2>/dev/null || date +%s)

# copy FOLDER UMASK: the tree's files into FOLDER as one commit. Files take their modes from the
# umask, as a clone would, so that the release must not depend on them.
copy() {
    local folder=$1 mask=$2
    mkdir -p "$folder"
    (umask "$mask" && tar -C "$root" --null -T "$check/files" -cf - | tar -C "$folder" -xmf - --no-same-permissions)
    local git=(git -C "$folder" -c user.name=release-check -c user.email=release-check@example.org
               -c commit.gpgsign=false -c core.autocrlf=false -c init.defaultBranch=main)
    "${git[@]}" init -q
    "${git[@]}" add -A
    GIT_AUTHOR_DATE="@$date +0000" GIT_COMMITTER_DATE="@$date +0000" \
        "${git[@]}" commit -q --no-verify -m "The tree under check"
}

# build NAME FOLDER UMASK TZ LOCALE
build() {
    local name=$1 folder=$2 mask=$3 zone=$4 locale=$5
    echo "== release check: build $name in $folder (umask $mask, TZ=$zone, LC_ALL=$locale)"
    copy "$folder" "$mask"
    local started=$SECONDS
    (cd "$folder" && umask "$mask" && TZ=$zone LC_ALL=$locale bash tools/release.sh) \
        >"$check/$name.log" 2>&1 || {
        tail -n 40 "$check/$name.log"
        echo "release check: the release failed in $folder; its output is in $check/$name.log" >&2
        exit 1
    }
    echo "release check: build $name took $((SECONDS - started)) s"
}

# Different lengths and depths, so that a folder's name cannot line up by chance; one zone
# ahead of UTC by a fraction of an hour, one behind it.
a=$check/a/x
b=$check/bb/second-copy/yy
build first "$a" 022 'XST-5:45' C.UTF-8
build second "$b" 077 'YST+11' C

if ! diff -u "$a/build/dist/SHA256SUMS" "$b/build/dist/SHA256SUMS"; then
    echo "release check: the two builds differ:" >&2
    join -j 2 <(sort -k 2 "$a/build/dist/SHA256SUMS") <(sort -k 2 "$b/build/dist/SHA256SUMS") |
        awk '$2 != $3 { print "  " $1 }' >&2
    echo "release check: to see why, compare each pair with diffoscope (Debian package" \
         "diffoscope), e.g.: diffoscope $a/build/dist/FILE $b/build/dist/FILE" >&2
    exit 1
fi
echo "release check: both builds gave the same bytes:"
cat "$a/build/dist/SHA256SUMS"

deb=$(find "$a/build/dist" -name 'zelvancup_*.deb')
# Errors and warnings fail; informational notes are shown but pass.
if ! lintian --fail-on error,warning --info "$deb"; then
    echo "release check: lintian finds errors or warnings in $(basename "$deb")" >&2
    exit 1
fi
echo "release check: lintian passes $(basename "$deb")"
rm -rf "$check"
