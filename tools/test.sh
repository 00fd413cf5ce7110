#!/usr/bin/env bash
# Builds everything and runs every test twice: once in a plain debug build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer, where the fuzz targets also run for a while.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh --test
export QT_QPA_PLATFORM=offscreen

# Layout first: it is the cheapest check and the one a newcomer trips over.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev

cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan

# The Windows window under Wine, once the Windows build is set up (preset "windows"): the shared
# presentation tests, and the real ZelvanCup.exe started, driven and closed on a virtual display.
if cmake --list-presets 2>/dev/null | grep -q '"windows"'; then
    cmake --preset windows >/dev/null
    cmake --build --preset windows --target ZelvanCup presentation_test window_test
    xvfb-run -a -s '-screen 0 1024x768x24' ctest --preset windows -L app
    # The real window once more on a screen of 144 pixels per inch: Wine reads that setting when
    # it starts, so it gets a prefix of its own, set before its first program runs.
    hidpi="$PWD/build/wineprefix-144dpi"
    if [[ ! -f "$hidpi/.zelvan-144dpi" ]]; then
        rm -rf "$hidpi"
        WINEPREFIX="$hidpi" WINEDEBUG=-all wineboot -i >/dev/null 2>&1
        WINEPREFIX="$hidpi" WINEDEBUG=-all wine reg add 'HKCU\Control Panel\Desktop' \
            /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
        WINEPREFIX="$hidpi" wineserver -w
        touch "$hidpi/.zelvan-144dpi"
    fi
    WINEPREFIX="$hidpi" ZELVAN_EXPECTED_DPI=144 xvfb-run -a -s '-screen 0 1024x768x24' \
        ctest --preset windows -L window
fi
