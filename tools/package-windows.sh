#!/usr/bin/env bash
# Makes the Windows downloads in build/: zelvancup-<version>-windows-x64.zip, one folder holding
# ZelvanCup.exe and zelvan-judge.exe (statically linked, so no DLL has to travel with them),
# README.md and LICENSE; and beside it zelvancup-<version>-setup-x64.exe, the installer of the
# same files.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ ! -f LICENSE ]]; then
    echo "package-windows: LICENSE is missing; the download must carry the licence." >&2
    exit 1
fi
bash tools/install-deps.sh --windows

cmake --preset windows-release >/dev/null
cmake --build --preset windows-release --target ZelvanCup zelvan-judge installer
build=build/windows-release
programs=("$build/app/win32/ZelvanCup.exe" "$build/judge/zelvan-judge.exe")
objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$build/CMakeCache.txt")
for program in "${programs[@]}"; do
    cmake -DOBJDUMP="$objdump" -DPROGRAM="$program" -P cmake/CheckWindowsImports.cmake
done

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name="zelvancup-$version-windows-x64"
stage="$build/package"
rm -rf "$stage"
mkdir -p "$stage/$name"
cp "${programs[@]}" README.md LICENSE "$stage/$name/"
rm -f "build/$name.zip"
(cd "$stage" && cmake -E tar cf "../../$name.zip" --format=zip "$name")
setup="zelvancup-$version-setup-x64.exe"
cp "$build/packaging/windows/$setup" "build/$setup"
echo "package-windows: build/$name.zip"
echo "package-windows: build/$setup"
