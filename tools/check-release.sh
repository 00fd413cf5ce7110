#!/usr/bin/env bash
# Checks that a release can be rebuilt: makes it twice with tools/release.sh, in two folders of
# different names, in two time zones, under two umasks, with two locales and minutes apart, both
# signed with a certificate made here, and compares the checksums; then checks the signatures
# against that certificate, the winget manifest, and lints the Debian package. The first folder holds the work tree as
# it is, uncommitted changes included, as one commit; the second is a clone of the first, made
# at the same time, so that both build the same commit even when the tree changes meanwhile.
#
#   bash tools/check-release.sh
#
# The folders and their builds go in build/release-check; they are removed when the check
# passes and kept for a look when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash tools/install-deps.sh --package --windows --wine --release
check=$root/build/release-check
rm -rf "$check"
mkdir -p "$check"

# Different lengths and depths, so that a folder's name cannot line up by chance.
a=$check/a/x
b=$check/bb/second-copy/yy

# The tree's files that git would commit, tracked ones still present and new ones not ignored
# (in an unpacked source archive, every file outside build/), copied with the umask's modes and
# the time of copying, as a checkout gets them.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard
else
    find . -path ./build -prune -o \( -type f -o -type l \) -printf '%P\0'
fi | while IFS= read -r -d '' file; do [[ -e $file || -L $file ]] && printf '%s\0' "$file"; done \
    >"$check/files"
mkdir -p "$a"
(umask 022 && tar -C "$root" --null -T "$check/files" -cf - |
     tar -C "$a" -xmf - --no-same-permissions)
date=$(git log -1 --format=%ct 2>/dev/null || date +%s)
git=(git -c user.name=release-check -c user.email=release-check@example.org
     -c commit.gpgsign=false -c core.autocrlf=false -c init.defaultBranch=main)
"${git[@]}" -C "$a" init -q
"${git[@]}" -C "$a" add -A
GIT_AUTHOR_DATE="@$date +0000" GIT_COMMITTER_DATE="@$date +0000" \
    "${git[@]}" -C "$a" commit -q --no-verify -m "The tree under check"
(umask 077 && "${git[@]}" clone -q --no-hardlinks "$a" "$b")

# A code-signing certificate of this check's own, as a publisher's would be, and its key: both
# builds sign with them, so that a signed release is shown to be reproducible.
subject="ZelvanCup release check $$"
openssl req -x509 -newkey rsa:3072 -nodes -days 2 -subj "/CN=$subject" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$check/signing-key.pem" \
    -out "$check/signing-certificate.pem" >"$check/openssl.log" 2>&1 || {
    cat "$check/openssl.log" >&2
    echo "release check: openssl could not make a signing certificate" >&2
    exit 1
}
export ZELVAN_SIGNING_CERTIFICATE=$check/signing-certificate.pem
export ZELVAN_SIGNING_KEY=$check/signing-key.pem

# build NAME FOLDER UMASK TZ LOCALE [VARIABLE=VALUE...]
build() {
    local name=$1 folder=$2 mask=$3 zone=$4 locale=$5
    shift 5
    echo "== release check: build $name in $folder (umask $mask, TZ=$zone, LC_ALL=$locale $*)"
    local started=$SECONDS
    (cd "$folder" && umask "$mask" && env TZ="$zone" LC_ALL="$locale" "$@" bash tools/release.sh) \
        >"$check/$name.log" 2>&1 || {
        tail -n 40 "$check/$name.log"
        echo "release check: the release failed in $folder; its output is in $check/$name.log" >&2
        exit 1
    }
    echo "release check: build $name took $((SECONDS - started)) s"
}

# One zone ahead of UTC by a fraction of an hour, one behind it; the second with a time of its
# own in the environment, which a release must not take.
build first "$a" 022 'XST-5:45' C.UTF-8
build second "$b" 077 'YST+11' C SOURCE_DATE_EPOCH=1

sums_a=$a/build/dist/SHA256SUMS sums_b=$b/build/dist/SHA256SUMS
if ! cmp -s "$sums_a" "$sums_b"; then
    echo "release check: the two builds differ:" >&2
    diff "$sums_a" "$sums_b" >&2 || true
    for file in $(cut -c 67- "$sums_a" "$sums_b" | sort -u); do
        if [[ ! -f $a/build/dist/$file || ! -f $b/build/dist/$file ]]; then
            echo "release check: $file was made by one build only" >&2
        elif ! cmp -s "$a/build/dist/$file" "$b/build/dist/$file"; then
            echo "release check: $file is not reproducible; to see why: diffoscope" \
                 "$a/build/dist/$file $b/build/dist/$file" >&2
        fi
    done
    echo "release check: diffoscope is Debian's package of that name; the builds are kept in" \
         "$check" >&2
    exit 1
fi
echo "release check: both builds gave the same bytes:"
cat "$sums_a"

# Each signed file as Windows would check it: signed by this certificate's holder with SHA-256 at
# the commit's time, and its contents the ones signed. osslsigncode's words are read, not only its
# exit status; and a certificate that did not sign is refused, so a check that passes anything
# would show.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$a/build/release/CMakeCache.txt")
installer=$a/build/dist/zelvancup-$version-setup-x64.exe
signing_time=$(LC_ALL=C TZ=UTC date -d "@$date" '+%b %e %H:%M:%S %Y GMT')
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Someone else" \
    -keyout "$check/other-key.pem" -out "$check/other-certificate.pem" >/dev/null 2>&1
signed_files=("$installer" "$a/build/windows-release/packaging/windows/installer.nsis/uninstall.exe"
              "$a"/build/windows-release/packaging/windows/download/{ZelvanCup,zelvan-judge}.exe)
for file in "${signed_files[@]}"; do
    name=${file#"$a/"}
    verified=$(osslsigncode verify -CAfile "$ZELVAN_SIGNING_CERTIFICATE" -in "$file" 2>&1) || {
        echo "$verified" >&2
        echo "release check: $name: osslsigncode does not verify its signature" >&2
        exit 1
    }
    for expected in "Signature verification: ok" "Subject: /CN=$subject" \
                    "Message digest algorithm  : SHA256" "Signing time: $signing_time" \
                    "Number of verified signatures: 1" "Succeeded"; do
        if ! grep -q -F -- "$expected" <<<"$verified"; then
            echo "$verified" >&2
            echo "release check: $name: the verification above does not say '$expected'" >&2
            exit 1
        fi
    done
    if osslsigncode verify -CAfile "$check/other-certificate.pem" -in "$file" >/dev/null 2>&1; then
        echo "release check: $name verifies against a certificate that did not sign it" >&2
        exit 1
    fi
done
echo "release check: ${#signed_files[@]} files signed with SHA-256 at $signing_time, verified"
bash tools/check-winget-manifest.sh "$a/build/dist/winget" "$installer" "$version"

deb=$(find "$a/build/dist" -name 'zelvancup_*.deb')
# Errors and warnings fail; informational notes are shown but pass.
if ! lintian --fail-on error,warning --display-info "$deb"; then
    echo "release check: lintian finds errors or warnings in $(basename "$deb")" >&2
    exit 1
fi
echo "release check: lintian passes $(basename "$deb")"
rm -rf "$check"
