#!/usr/bin/env bash
# Takes docs/screenshot-windows.png: builds ZelvanCup.exe with MinGW-w64, writes a recording of
# a scoring run, starts the Windows window under Wine on a virtual X display with the recording's
# path on its command line (as a file manager opens it) and saves the window's picture. Installs
# what it needs when it is missing. ZELVAN_WINDOWS_BUILD_DIR picks another build folder than
# build/windows-release (configured as a release build of the window alone when it is new).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh --windows --wine --screenshot

build="${ZELVAN_WINDOWS_BUILD_DIR:-build/windows-release}"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DZELVAN_BUILD_TESTS=OFF -DZELVAN_BUILD_BENCH=OFF \
        -DZELVAN_BUILD_JUDGE=OFF >/dev/null
fi
cmake --build "$build" --target ZelvanCup
program="$(cd "$build" && pwd)/app/win32/ZelvanCup.exe"

work=$(mktemp -d)
# A Wine prefix of its own, so that the picture does not depend on this user's Wine settings.
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/recordings"
recording="recordings\\QWQUU001 run.rec"
# Header (frame count 0, level "QWQUU001.LEV" in the name field), an empty frame area, then two
# events: a type-3 event and the finish (type 0) at 6.77 time units, which is 15.49 seconds.
perl -e 'print pack("V a12 a4 a12 a4 V", 0, "", "", "QWQUU001.LEV", "", 2),
               pack("d< a4 V", 0.5, "", 3), pack("d< a4 V", 6.77, "", 0)' \
    >"$work/recordings/QWQUU001 run.rec"

# Runs inside the virtual display: everything that needs it, then the window is closed.
cat >"$work/shoot.sh" <<'INNER'
set -euo pipefail
program=$1 recording=$2 out=$3
wineboot -i >/dev/null 2>&1
wine "$program" "$recording" &
app=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'ZelvanCup 4 Event 8 Points Calculator' | head -n 1)
sleep 2
import -window "$window" "$out"
xdotool windowclose "$window" 2>/dev/null || true
wait "$app" || true
INNER
mkdir -p docs
out="$PWD/docs/screenshot-windows.png"
(cd "$work" && xvfb-run -a -s '-screen 0 800x600x24' bash shoot.sh "$program" "$recording" "$out")
echo "screenshot-windows: wrote docs/screenshot-windows.png"
