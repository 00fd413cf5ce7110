#!/usr/bin/env bash
# Draws the application icon MAINICON: a turtle under a stopwatch hand on a green tile, drawn
# once large and scaled down to each size, then packed into the Windows .ico. The PNGs and the
# .ico are committed; rerun this only when the drawing changes.
set -euo pipefail
cd "$(dirname "$0")"

# Prefer the real ImageMagick over any other program of the same name earlier on the PATH.
convert=$(command -v magick || true)
[[ -n "$convert" ]] || convert=/usr/bin/convert
[[ -x "$convert" ]] || convert=convert

master=$(mktemp --suffix=.png)
trap 'rm -f "$master"' EXIT

"$convert" -size 512x512 xc:none \
    -fill '#2e7d4f' -draw 'roundrectangle 16,16 495,495 96,96' \
    -fill '#3f9a63' -draw 'roundrectangle 16,16 495,300 96,96' \
    -fill '#2e7d4f' -draw 'rectangle 16,230 495,300' \
    -fill '#f2f2e6' -draw 'circle 256,150 256,60' \
    -stroke '#1d3b2a' -strokewidth 14 -fill none -draw 'circle 256,150 256,60' \
    -stroke '#1d3b2a' -strokewidth 14 -draw 'line 256,150 300,90' \
    -stroke none -fill '#1d3b2a' -draw 'rectangle 236,40 276,62' \
    -fill '#8cc152' -draw 'ellipse 404,360 44,34 0,360' \
    -draw 'ellipse 150,432 30,34 0,360' -draw 'ellipse 362,432 30,34 0,360' \
    -fill '#c8a03c' -draw 'ellipse 256,380 150,110 180,360' \
    -fill '#c8a03c' -draw 'rectangle 106,378 406,400' \
    -stroke '#7a5a16' -strokewidth 10 -fill none \
    -draw 'polyline 200,290 180,340 210,390 302,390 332,340 312,290' \
    -draw 'line 180,340 112,340' -draw 'line 332,340 400,340' \
    -draw 'line 210,390 200,400' -draw 'line 302,390 312,400' \
    -stroke none -fill '#1d3b2a' -draw 'circle 418,352 418,344' \
    "$master"

for size in 128 96 64 48 32; do
    "$convert" "$master" -filter Lanczos -resize "${size}x${size}" \
        -strip -define png:color-type=6 "zelvancup-$size.png"
done
"$convert" zelvancup-128.png zelvancup-96.png zelvancup-64.png zelvancup-48.png \
    zelvancup-32.png zelvancup.ico
