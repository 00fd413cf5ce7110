#!/usr/bin/env bash
# Takes docs/screenshot.png: builds the window, writes a recording of a scoring run, starts the
# real window on a virtual X display, types the recording's path, presses ANALYZE and saves
# the window's picture. Installs Xvfb, xdotool and ImageMagick when they are missing.
# ZELVAN_BUILD_DIR picks another build folder than the window preset's (configured as a
# release build when it is new, used as it is otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh --window --screenshot

if [[ -n "${ZELVAN_BUILD_DIR:-}" ]]; then
    build="$ZELVAN_BUILD_DIR"
    if [[ ! -f "$build/CMakeCache.txt" ]]; then
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVAN_BUILD_TESTS=OFF \
            -DZELVAN_BUILD_BENCH=OFF -DZELVAN_BUILD_JUDGE=OFF >/dev/null
    fi
    cmake --build "$build" --target ZelvanCup
else
    build=build/window
    cmake --preset window >/dev/null
    cmake --build --preset window
fi
program="$PWD/$build/app/qt/ZelvanCup"
[[ "$build" == /* ]] && program="$build/app/qt/ZelvanCup"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The window starts in $work and gets a relative path, so that the picture is the same on every
# run and machine.
mkdir "$work/recordings"
recording="recordings/QWQUU001 run.rec"
# Header (frame count 0, level "QWQUU001.LEV" in the name field), an empty frame area, then two
# events: a type-3 event and the finish (type 0) at 6.77 time units, which is 15.49 seconds.
perl -e 'print pack("V a12 a4 a12 a4 V", 0, "", "", "QWQUU001.LEV", "", 2),
               pack("d< a4 V", 0.5, "", 3), pack("d< a4 V", 6.77, "", 0)' >"$work/$recording"

# Runs inside the virtual display: everything that needs it, then the window is closed.
cat >"$work/shoot.sh" <<'INNER'
set -euo pipefail
program=$1 recording=$2 out=$3
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
"$program" &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'ZelvanCup 4 Event 8 Points Calculator' | head -n 1)
sleep 1
# Click into the edit box, type the path, press ANALYZE (positions in the window's client area).
xdotool mousemove --window "$window" 100 37 click 1
xdotool type --delay 5 "$recording"
xdotool mousemove --window "$window" 200 83 click 1
sleep 1
import -window "$window" "$out"
kill "$app"
wait "$app" || true
INNER
mkdir -p docs
out="$PWD/docs/screenshot.png"
(cd "$work" && xvfb-run -a -s '-screen 0 800x600x24' bash shoot.sh "$program" "$recording" "$out")
echo "screenshot: wrote docs/screenshot.png"
