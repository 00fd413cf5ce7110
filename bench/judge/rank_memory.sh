#!/usr/bin/env bash
# Shows that `zelvan-judge --rank` keeps memory in proportion to the number of recordings and
# not to their sizes: peak resident memory for 50,000 and 100,000 small recordings and for
# 100,000 ten times larger, with the bytes that each further recording adds.
#
#   bash bench/judge/rank_memory.sh [path/to/zelvan-judge]
#
# The recordings are hard links to a few files (links per file stay below the file system's
# limit), so 100,000 of them cost directory entries, not disk space. Build in Release first.
set -euo pipefail
# time_ns, median, peak_kib
source "$(dirname "$0")/../support/measure.sh"

judge=${1:-build/release/judge/zelvan-judge}
[[ -x "$judge" ]] || { echo "rank_memory: no zelvan-judge at $judge" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# make FOLDER COUNT FRAMES: COUNT scoring recordings of FRAMES frames each, in folders of 1,000.
make_recordings() {
    python3 - "$@" <<'PY'
import os, random, struct, sys
folder, count, frames = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(8)
sources = []
for k in range(10):
    finish = 4.5 + 0.4 * k  # recording units: 10.3 s .. 18.5 s
    body = bytearray(struct.pack("<I", frames) + bytes(16) + b"QWQUU001.LEV")
    body += rng.randbytes(27 * frames + 4)
    body += struct.pack("<I", 1) + struct.pack("<d4sI", finish, bytes(4), 0)
    path = os.path.join(folder, f"source{k}.bin")
    os.makedirs(folder, exist_ok=True)
    with open(path, "wb") as out:
        out.write(body)
    sources.append(path)
for i in range(count):
    sub = os.path.join(folder, "runs", f"{i // 1000:03d}")
    os.makedirs(sub, exist_ok=True)
    os.link(sources[i % len(sources)], os.path.join(sub, f"player{i:06d}.rec"))
PY
}

ranked_peak_kib() { peak_kib "$judge" --rank --format csv "$1"; }

make_recordings "$work/small50k" 50000 750      # about 20 KB each
make_recordings "$work/small100k" 100000 750
make_recordings "$work/large100k" 100000 7500   # about 200 KB each

floor=$(peak_kib true)
small50k=$(ranked_peak_kib "$work/small50k/runs")
small100k=$(ranked_peak_kib "$work/small100k/runs")
large100k=$(ranked_peak_kib "$work/large100k/runs")

awk -v f="$floor" -v s50="$small50k" -v s100="$small100k" -v l100="$large100k" 'BEGIN {
    printf "peak memory, --rank --format csv (floor of the measurement: %.1f MiB):\n", f / 1024
    printf "  50,000 recordings of 20 KB:    %7.1f MiB\n", s50 / 1024
    printf "  100,000 recordings of 20 KB:   %7.1f MiB\n", s100 / 1024
    printf "  100,000 recordings of 200 KB:  %7.1f MiB  (ratio to 20 KB: %.2f)\n", l100 / 1024, l100 / s100
    printf "  each further recording adds %.0f bytes\n", (s100 - s50) * 1024 / 50000
}'
