#!/usr/bin/env bash
# Shows that `zelvan-judge --rank` keeps memory in proportion to the number of recordings and
# not to their sizes: peak resident memory for 10,000 and 20,000 distinct recordings of about
# 20 KB and for 10,000 ten times larger, with the bytes that each further recording adds.
#
#   bash bench/judge/rank_memory.sh [path/to/zelvan-judge]
#
# Every recording is a file of its own (the judge judges a file reached twice only once), made
# by bench/support/recordings.py: 2.6 GB in a temporary folder, removed at the end. Build in
# Release first.
set -euo pipefail
# peak_kib
source "$(dirname "$0")/../support/measure.sh"

judge=${1:-build/release/judge/zelvan-judge}
[[ -x "$judge" ]] || { echo "rank_memory: no zelvan-judge at $judge" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "rank_memory: GNU time is needed (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
make_recordings() { python3 "$(dirname "$0")/../support/recordings.py" "$@"; }

# On two cores, as on CI machines and most laptops, so that the figures do not depend on how
# many workers this machine's cores give, each with a buffer the size of one recording.
ranked_peak_kib() { peak_kib taskset -c 0,1 "$judge" --rank --format csv "$1"; }

make_recordings "$work/small10k" 10000          # about 20 KB each
make_recordings "$work/small20k" 20000
make_recordings "$work/large10k" 10000 7500     # about 200 KB each

floor=$(peak_kib true)
small10k=$(ranked_peak_kib "$work/small10k")
small20k=$(ranked_peak_kib "$work/small20k")
large10k=$(ranked_peak_kib "$work/large10k")

awk -v f="$floor" -v s10="$small10k" -v s20="$small20k" -v l10="$large10k" 'BEGIN {
    printf "peak memory, --rank --format csv on two cores (floor of the measurement: %.1f MiB):\n", f / 1024
    printf "  10,000 recordings of 20 KB:   %7.1f MiB\n", s10 / 1024
    printf "  20,000 recordings of 20 KB:   %7.1f MiB\n", s20 / 1024
    printf "  10,000 recordings of 200 KB:  %7.1f MiB  (ratio to 20 KB: %.2f)\n", l10 / 1024, l10 / s10
    printf "  each further recording adds %.0f bytes\n", (s20 - s10) * 1024 / 10000
}'
