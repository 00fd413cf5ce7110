#!/usr/bin/env bash
# Takes the README's picture of the window after it analysed a scoring run: builds the window
# through its CMake preset, writes the recording, starts the real window on a virtual X display,
# has it analyse the recording and saves the window's picture. Installs what it needs when it is
# missing.
#
#   bash tools/screenshot.sh             the Qt window (preset window): docs/screenshot.png
#   bash tools/screenshot.sh --windows   ZelvanCup.exe under Wine (preset windows-release), opened
#                                        with the recording's path on its command line as a file
#                                        manager opens it: docs/screenshot-windows.png
#
# ZELVAN_BUILD_DIR builds in another folder than the preset's own, with the preset's settings.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=qt
for option in "$@"; do
    case "$option" in
        --windows) mode=windows ;;
        *)
            echo "screenshot: unknown option $option; use --windows for the Windows window" >&2
            exit 2
            ;;
    esac
done

if [[ $mode == windows ]]; then
    bash tools/install-deps.sh --windows --wine --screenshot
    preset=windows-release program=app/win32/ZelvanCup.exe picture=docs/screenshot-windows.png
    separator="\\"
else
    bash tools/install-deps.sh --window --screenshot
    preset=window program=app/qt/ZelvanCup picture=docs/screenshot.png
    separator=/
fi
build="${ZELVAN_BUILD_DIR:-build/$preset}"
cmake --preset "$preset" -B "$build" >/dev/null
cmake --build "$build" --target ZelvanCup
program="$(cd "$build" && pwd)/$program"

work=$(mktemp -d)
if [[ $mode == windows ]]; then
    # A Wine prefix of its own, so that the picture does not depend on this user's Wine settings.
    export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        LC_ALL=C.UTF-8
    trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
else
    trap 'rm -rf "$work"' EXIT
fi
# The window starts in $work and gets a relative path, so that the picture is the same on every
# run and machine.
mkdir "$work/recordings"
recording="recordings${separator}QWQUU001 run.rec"
# Header (frame count 0, level "QWQUU001.LEV" in the name field), an empty frame area, then two
# events: a type-3 event and the finish (type 0) at 6.77 time units, which is 15.49 seconds.
perl -e 'print pack("V a12 a4 a12 a4 V", 0, "", "", "QWQUU001.LEV", "", 2),
               pack("d< a4 V", 0.5, "", 3), pack("d< a4 V", 6.77, "", 0)' \
    >"$work/recordings/QWQUU001 run.rec"

# Runs inside the virtual display: everything that needs it, then the window is closed.
cat >"$work/shoot.sh" <<'INNER'
set -euo pipefail
mode=$1 program=$2 recording=$3 out=$4
if [[ $mode == windows ]]; then
    wineboot -i >/dev/null 2>&1
    wine "$program" "$recording" &
else
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    "$program" &
fi
app=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'ZelvanCup 4 Event 8 Points Calculator' | head -n 1)
sleep 2
if [[ $mode == qt ]]; then
    # Click into the edit box, type the path, press ANALYZE (positions in the window's client
    # area).
    xdotool mousemove --window "$window" 100 37 click 1
    xdotool type --delay 5 "$recording"
    xdotool mousemove --window "$window" 200 83 click 1
    sleep 1
fi
import -window "$window" "$out"
# Ended rather than closed: destroying its X window does not end a program under Wine.
kill "$app"
wait "$app" || true
INNER
mkdir -p docs
out="$PWD/$picture"
(cd "$work" && xvfb-run -a -s '-screen 0 800x600x24' bash shoot.sh "$mode" "$program" "$recording" "$out")
echo "screenshot: wrote $picture"
