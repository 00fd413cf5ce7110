#!/usr/bin/env bash
# Makes the Windows downloads in build/: zelvancup-<version>-windows-x64.zip, one folder holding
# ZelvanCup.exe and zelvan-judge.exe (statically linked, so no DLL has to travel with them, and
# stripped), README.md and LICENSE; and beside it zelvancup-<version>-setup-x64.exe, the
# installer of the same files. When ZELVAN_SIGNING_CERTIFICATE and ZELVAN_SIGNING_KEY are set,
# the programs, the uninstaller and the installer are signed (tools/sign-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ ! -f LICENSE ]]; then
    echo "package-windows: LICENSE is missing; the download must carry the licence." >&2
    exit 1
fi
bash tools/install-deps.sh --windows

sign=OFF
if [[ -n ${ZELVAN_SIGNING_CERTIFICATE:-} || -n ${ZELVAN_SIGNING_KEY:-} ]]; then
    sign=ON
fi
cmake --preset windows-release -DZELVAN_SIGN=$sign >/dev/null
cmake --build --preset windows-release --target installer
build=build/windows-release
programs=("$build/packaging/windows/download/ZelvanCup.exe"
          "$build/packaging/windows/download/zelvan-judge.exe")
objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$build/CMakeCache.txt")
for program in "${programs[@]}"; do
    cmake -DOBJDUMP="$objdump" -DPROGRAM="$program" -P cmake/CheckWindowsImports.cmake
    # Symbols and debug information would double the download.
    if "$objdump" -h "$program" | grep -q -F ' .debug_' ||
       ! "$objdump" -t "$program" | grep -q -F 'no symbols'; then
        echo "package-windows: $program is not stripped" >&2
        exit 1
    fi
done

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name="zelvancup-$version-windows-x64"
stage="$build/package"
rm -rf "$stage"
mkdir -p "$stage/$name"
cp "${programs[@]}" README.md LICENSE "$stage/$name/"
bash tools/reproducible-zip.sh "build/$name.zip" "$stage" "$name"
setup="zelvancup-$version-setup-x64.exe"
cp "$build/packaging/windows/$setup" "build/$setup"
echo "package-windows: build/$name.zip"
echo "package-windows: build/$setup"
