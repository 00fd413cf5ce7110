#!/usr/bin/env bash
# Builds everything and runs every test: in a plain debug build; under AddressSanitizer and
# UndefinedBehaviorSanitizer, where the fuzz targets also run for a while; and in the cross
# builds for Windows x86-64 (under Wine), aarch64 (under qemu-aarch64) and 32-bit x86. Then
# `release`: the release is made twice and must come out the same, and its Debian package must
# pass lintian (tools/check-release.sh).
#
#   bash tools/test.sh                  every build
#   bash tools/test.sh dev windows      only these presets
#   bash tools/test.sh release          only the release check
set -euo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
if [[ ${#presets[@]} -eq 0 ]]; then
    presets=(dev asan windows aarch64 x86 release)
fi

bash tools/install-deps.sh --test
export QT_QPA_PLATFORM=offscreen

# Layout first: it is the cheapest check and the one a newcomer trips over.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

# The Windows build's tests, the window's among them, on a virtual display: the real
# ZelvanCup.exe is started, driven and closed there. Then the window once more on a screen of
# 144 pixels per inch: Wine reads that setting when it starts, so it gets a prefix of its own,
# set before its first program runs.
test_windows() {
    xvfb-run -a -s '-screen 0 1024x768x24' ctest --preset windows
    local hidpi="$PWD/build/wineprefix-144dpi"
    if [[ ! -f "$hidpi/.zelvan-144dpi" ]]; then
        rm -rf "$hidpi"
        LC_ALL=C.UTF-8 WINEPREFIX="$hidpi" WINEDEBUG=-all wineboot -i >/dev/null 2>&1
        LC_ALL=C.UTF-8 WINEPREFIX="$hidpi" WINEDEBUG=-all wine reg add 'HKCU\Control Panel\Desktop' \
            /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
        WINEPREFIX="$hidpi" wineserver -w
        touch "$hidpi/.zelvan-144dpi"
    fi
    # By name: a discovered test keeps only its first label with this CMake.
    ZELVAN_WINE_PREFIX="$hidpi" ZELVAN_EXPECTED_DPI=144 \
        xvfb-run -a -s '-screen 0 1024x768x24' ctest --preset windows -R '^WindowTest\.'
}

for preset in "${presets[@]}"; do
    echo "== $preset"
    if [[ "$preset" == release ]]; then
        bash tools/check-release.sh
        continue
    fi
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    if [[ "$preset" == windows ]]; then
        test_windows
    else
        ctest --preset "$preset"
    fi
done
