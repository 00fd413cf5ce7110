#!/usr/bin/env bash
# Times zelvan-judge on 10,000 typical recordings in every output format, and ranked, against
# `cat` of the same files, in one run and from a warm cache, and prints the ratio of each
# (goal: 2.0 or less). The runs take turns, so a machine that slows down slows all alike.
#
#   bash bench/judge/batch_vs_cat.sh [path/to/zelvan-judge] [recordings] [repetitions]
#
# Build the command in Release first, e.g.
#   cmake --preset release && cmake --build --preset release --target zelvan-judge
set -euo pipefail
# time_ns, median, peak_kib
source "$(dirname "$0")/../support/measure.sh"

judge=${1:-build/release/judge/zelvan-judge}
count=${2:-10000}
repetitions=${3:-5}
[[ -x "$judge" ]] || { echo "batch_vs_cat: no zelvan-judge at $judge" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/runs"

# Typical recordings of about 20 KB, which all three readers read.
python3 "$(dirname "$0")/../support/recordings.py" "$folder" "$count"

bytes=$(du -sb "$folder" | cut -f1)
echo "recordings: $count in $folder ($((bytes / 1024)) KiB), $repetitions runs each"


cat_all() { find "$folder" -type f -exec cat {} + ; }
# One word per variant: the options it passes.
variants=(text csv tsv json html markdown csv,--rank html,--rank)
judge_variant() {
    local options
    IFS=, read -r -a options <<<"$1"
    "$judge" --format "${options[@]}" "$folder"
}

# Warm the page cache once; nothing is dropped from it.
cat_all >/dev/null
judge_variant tsv >/dev/null

declare -A times
for ((i = 0; i < repetitions; i++)); do
    times[cat]+="$(time_ns cat_all) "
    for variant in "${variants[@]}"; do
        times[$variant]+="$(time_ns judge_variant "$variant") "
    done
done

cat_median=$(printf '%s\n' ${times[cat]} | median)
awk -v c="$cat_median" 'BEGIN { printf "%-14s %9.1f ms (median)\n", "cat", c / 1e6 }'
for variant in "${variants[@]}"; do
    judge_median=$(printf '%s\n' ${times[$variant]} | median)
    awk -v c="$cat_median" -v j="$judge_median" -v n="$count" -v name="${variant//,/ }" 'BEGIN {
        printf "%-14s %9.1f ms (median, %.1f us per recording)  ratio judge/cat: %.2f (goal <= 2.0)\n",
               name, j / 1e6, j / 1e3 / n, j / c
    }'
done
