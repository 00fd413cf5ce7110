#!/usr/bin/env bash
# Counts the system calls that zelvan-judge makes per recording, over all its threads, on
# 10,000 typical recordings of about 20 KB (goal: 6 or fewer), beside those of a loop that
# opens and reads each file once. What a process makes to start and end whatever it does is
# measured on an empty folder and left out of the figure per recording.
#
#   bash bench/judge/system_calls.sh [path/to/zelvan-judge] [path/to/judge_vs_reads] [recordings]
#
# Build the bench preset first: cmake --preset bench && cmake --build --preset bench
set -euo pipefail

judge=${1:-build/bench/judge/zelvan-judge}
loop=${2:-build/bench/bench/judge/judge_vs_reads}
count=${3:-10000}
[[ -x "$judge" ]] || { echo "system_calls: no zelvan-judge at $judge" >&2; exit 2; }
[[ -x "$loop" ]] || { echo "system_calls: no judge_vs_reads at $loop" >&2; exit 2; }
command -v strace >/dev/null || { echo "system_calls: strace is needed (apt-get install strace)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$(dirname "$0")/../support/recordings.py" "$work/runs" "$count"
mkdir "$work/empty"

# per_call COMMAND...: each call's count per recording, beyond what the same command makes on
# the empty folder, then all of them. In strace's summary the count is the fourth column, the
# call's name the last (the errors column before it may be empty).
per_call() {
    strace -c -f -o "$work/empty.summary" "$@" "$work/empty" >/dev/null
    strace -c -f -o "$work/runs.summary" "$@" "$work/runs" >/dev/null
    awk -v n="$count" '
        FNR == 1 { file++ }
        /^-|^%/ || $NF == "total" { next }
        { counts[file, $NF] = $4; names[$NF] = 1 }
        END {
            for (name in names) {
                extra = counts[2, name] - counts[1, name]
                total += extra
                if (extra / n >= 0.005) printf "    %-14s %6.2f\n", name, extra / n | "sort -k2 -n -r"
            }
            close("sort -k2 -n -r")
            printf "    %-14s %6.2f\n", "in all", total / n
        }' "$work/empty.summary" "$work/runs.summary"
}

echo "system calls per recording, $count recordings (strace -c -f, start-up left out):"
echo "  zelvan-judge --format tsv (goal: 6 or fewer in all):"
per_call "$judge" --format tsv
echo "  loop that opens and reads each file once:"
per_call "$loop" --read-once
