#!/usr/bin/env bash
# Renders the application icon from its drawing, zelvancup.svg: a PNG per size that desktops and
# the Qt resources look up, and the Windows .ico (MAINICON). The PNGs and the .ico are committed;
# rerun this only when the drawing changes. Needs rsvg-convert (librsvg2-bin) and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"

# Prefer the real ImageMagick over any other program of the same name earlier on the PATH.
convert=$(command -v magick || true)
[[ -n "$convert" ]] || convert=/usr/bin/convert
[[ -x "$convert" ]] || convert=convert

# Each size is rendered from the drawing itself rather than scaled down from a large picture,
# so that the small ones stay sharp.
for size in 16 22 24 32 48 64 96 128 256; do
    rsvg-convert --width "$size" --height "$size" zelvancup.svg --output "zelvancup-$size.png"
done
# The five sizes the window asks for (128 to 32) and the small and large ones that Windows
# picks for lists, the task bar and large icon views.
"$convert" zelvancup-16.png zelvancup-24.png zelvancup-32.png zelvancup-48.png \
    zelvancup-64.png zelvancup-96.png zelvancup-128.png zelvancup-256.png zelvancup.ico
