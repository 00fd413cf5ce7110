#!/usr/bin/env bash
# Makes a release of the commit checked out, in one folder (build/dist unless another is named):
#
#   zelvancup_<version>_<architecture>.deb   the Debian package (tools/package-deb.sh)
#   zelvancup-<version>-windows-x64.zip      the Windows download (tools/package-windows.sh)
#   zelvancup-<version>-setup-x64.exe        the Windows installer (tools/package-windows.sh)
#   zelvancup-<version>.tar.gz               the source: the commit's files, as git archive
#                                            gives them
#   SHA256SUMS                               the checksums of all of them
#   winget/                                  the installer's manifest for the Windows Package
#                                            Manager (tools/winget-manifest.sh), its address
#                                            ZELVAN_RELEASE_URL/<installer's name>
#
# The same commit gives the same bytes, whoever builds it, in whatever folder, at whatever time:
# anyone can rebuild a download on the same Debian release and compare (the README says how).
#
# Signed when ZELVAN_SIGNING_CERTIFICATE and ZELVAN_SIGNING_KEY name a code-signing certificate
# and its key (tools/sign-windows.sh): both Windows programs, the uninstaller and the installer,
# at the commit's time, so that a signed release is reproducible too, with the same key.
#
#   bash tools/release.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."

dist=${1:-build/dist}

if ! commit=$(git rev-parse --verify -q HEAD); then
    echo "release: this is not a git checkout; clone the repository and check out the commit" \
         "to release" >&2
    exit 2
fi
# Anything not committed would be in the programs but not in the source archive.
if [[ -n $(git status --porcelain) ]]; then
    git status --short >&2
    echo "release: the work tree differs from commit $commit (above); commit or stash first:" \
         "a release is made from a commit as it is" >&2
    exit 1
fi

# Every time stamp in a release is the commit's: the compilers, the linkers, CPack and the
# packaging scripts read it from here. The umask, the time zone and the locale are left as they
# are: each step writes modes, times and orders of its own (tools/check-release.sh varies them).
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH

# The Windows toolchain looks for Wine, which runs that build's tests.
tasks=(--package --windows --wine)
if [[ -n ${ZELVAN_SIGNING_CERTIFICATE:-} || -n ${ZELVAN_SIGNING_KEY:-} ]]; then
    for file in "${ZELVAN_SIGNING_CERTIFICATE:-}" "${ZELVAN_SIGNING_KEY:-}"; do
        if [[ -z $file || ! -r $file ]]; then
            echo "release: to sign, ZELVAN_SIGNING_CERTIFICATE and ZELVAN_SIGNING_KEY must both" \
                 "name readable files" >&2
            exit 2
        fi
    done
    # The build signs in folders of its own.
    ZELVAN_SIGNING_CERTIFICATE=$(realpath "$ZELVAN_SIGNING_CERTIFICATE")
    ZELVAN_SIGNING_KEY=$(realpath "$ZELVAN_SIGNING_KEY")
    export ZELVAN_SIGNING_CERTIFICATE ZELVAN_SIGNING_KEY
    tasks+=(--sign)
fi
bash tools/install-deps.sh "${tasks[@]}"

# From empty build folders: a program linked before would keep the time stamp of that build,
# and a cache could hold settings that are not the preset's.
rm -rf build/release build/windows-release build/zelvancup-*
bash tools/package-deb.sh
bash tools/package-windows.sh

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
shopt -s nullglob
debs=(build/release/zelvancup_"$version"_*.deb)
shopt -u nullglob
if [[ ${#debs[@]} -ne 1 ]]; then
    echo "release: expected one build/release/zelvancup_${version}_*.deb, found ${#debs[@]}" >&2
    exit 1
fi
artifacts=("${debs[0]}" "build/zelvancup-$version-windows-x64.zip"
           "build/zelvancup-$version-setup-x64.exe")
for artifact in "${artifacts[@]}"; do
    [[ -f $artifact ]] || { echo "release: $artifact was not made" >&2; exit 1; }
done

mkdir -p "$dist"
rm -rf "$dist"/SHA256SUMS "$dist"/zelvancup[-_]* "$dist/winget"
cp "${artifacts[@]}" "$dist/"
# The archive's files get fixed modes (git's own, with the usual umask) and the commit's time
# whatever the local settings; line ends are the repository's.
source_name=zelvancup-$version
git -c tar.umask=0022 -c core.autocrlf=false -c core.eol=lf \
    archive --format=tar --prefix="$source_name/" "$commit" | gzip -9 -n >"$dist/$source_name.tar.gz"

(cd "$dist" && find . -maxdepth 1 -type f -name 'zelvancup[-_]*' -printf '%f\n' | LC_ALL=C sort |
     xargs -d '\n' sha256sum -- >SHA256SUMS)
description=$(sed -n 's/^CMAKE_PROJECT_DESCRIPTION:STATIC=//p' build/release/CMakeCache.txt)
bash tools/winget-manifest.sh "$dist/zelvancup-$version-setup-x64.exe" "$version" "$description" \
    "${ZELVAN_RELEASE_URL:-https://example.org/zelvancup/$version}" "$dist/winget"
echo "release: commit $commit, version $version, in $dist:"
cat "$dist/SHA256SUMS"
