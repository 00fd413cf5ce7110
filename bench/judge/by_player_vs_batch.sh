#!/usr/bin/env bash
# Times `zelvan-judge --rank --by-player --sha256` on 10,000 typical recordings of 20 KB, in
# folders of players, against the plain batch of the same files (`zelvan-judge --format csv`),
# in one run and from a warm cache, and prints the ratio (goal: 1.3 or less). The runs take
# turns, so a machine that slows down slows both alike. Then the same for one recording sent
# by as many players, each of whom the standings mark. Then the peak memory of --rank and of
# --rank --by-player --sha256 for 10,000 and 40,000 recordings: what each further recording
# adds, which the standings by player keep near what --rank needs, plus the fingerprint.
#
#   bash bench/judge/by_player_vs_batch.sh [path/to/zelvan-judge] [recordings] [repetitions]
#
# Build the command optimised first, e.g.
#   cmake --preset bench && cmake --build --preset bench --target zelvan-judge
set -euo pipefail
# time_ns, median, peak_kib
source "$(dirname "$0")/../support/measure.sh"

judge=${1:-build/bench/judge/zelvan-judge}
count=${2:-10000}
repetitions=${3:-5}
[[ -x "$judge" ]] || { echo "by_player_vs_batch: no zelvan-judge at $judge" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/cup"

# Typical recordings of about 20 KB (bench/support/recordings.py), 20 to a player, in two
# halves; every hundredth is a copy of another player's, as a copied run would be.
python3 - "$folder" "$count" "$(dirname "$0")/../support" <<'PY'
import os, random, sys
folder, count = sys.argv[1], int(sys.argv[2])
sys.path.insert(0, sys.argv[3])
from recordings import typical_recording
rng = random.Random(8)
previous = None
for i in range(count):
    half = "a" if i < count // 2 else "b"
    player = os.path.join(folder, half, f"player{i // 20:04d}")
    os.makedirs(player, exist_ok=True)
    body = typical_recording(rng)
    if i % 100 == 99 and previous is not None:
        body = previous
    with open(os.path.join(player, f"run{i % 20:02d}.rec"), "wb") as out:
        out.write(body)
    previous = body
PY

bytes=$(du -sb "$folder" | cut -f1)
echo "recordings: $count in $folder ($((bytes / 1024)) KiB), $repetitions runs each"


# The medians of `repetitions` runs of two commands, which take turns, after one run of each
# that warms the page cache (nothing is dropped from it).
medians_in_turns() {
    local first_times="" second_times="" i
    "$1" >/dev/null 2>&1
    "$2" >/dev/null 2>&1
    for ((i = 0; i < repetitions; i++)); do
        first_times+="$(time_ns "$1") "
        second_times+="$(time_ns "$2") "
    done
    echo "$(printf '%s\n' $first_times | median) $(printf '%s\n' $second_times | median)"
}

plain() { "$judge" --format csv "$folder/a" "$folder/b"; }
by_player() { "$judge" --rank --by-player --sha256 --format csv "$folder/a" "$folder/b"; }
read -r plain_median by_player_median < <(medians_in_turns plain by_player)
awk -v p="$plain_median" -v b="$by_player_median" -v n="$count" 'BEGIN {
    printf "plain batch (csv)                %9.1f ms (median, %.1f us per recording)\n",
           p / 1e6, p / 1e3 / n
    printf "--rank --by-player --sha256      %9.1f ms (median, %.1f us per recording)\n",
           b / 1e6, b / 1e3 / n
    printf "ratio by player / plain batch: %.2f (goal <= 1.3)\n", b / p
}'

# One recording passed around: the same bytes in the folders of `count` players, each of whose
# rows names the first few others. The standings must cost what the plain batch costs, give or
# take, not grow with the square of the players.
python3 - "$work/passed" "$count" "$(dirname "$0")/../support" <<'PY'
import os, random, sys
folder, count = sys.argv[1], int(sys.argv[2])
sys.path.insert(0, sys.argv[3])
from recordings import typical_recording
body = typical_recording(random.Random(10))
for i in range(count):
    player = os.path.join(folder, f"player{i:05d}")
    os.makedirs(player)
    with open(os.path.join(player, "run.rec"), "wb") as out:
        out.write(body)
PY
passed_plain() { "$judge" --format csv "$work/passed"; }
passed_by_player() { "$judge" --rank --by-player --format csv "$work/passed"; }
read -r passed_plain_median passed_by_player_median < <(medians_in_turns passed_plain passed_by_player)
awk -v p="$passed_plain_median" -v b="$passed_by_player_median" -v n="$count" 'BEGIN {
    printf "one recording sent by %d players: by player / plain batch: %.2f\n", n, b / p
}'

# Memory does not depend on the recordings' sizes (rank_memory.sh shows it), so it is measured on
# small ones, 10,000 and 40,000 of them: what each further recording adds, above what a process
# needs anyway. First all different, 20 to a player; then the 30,000 further ones as copies of
# the first 10,000 in the folders of other players (not links, which are one file and judged
# once), so that every one is another player's recording too: the most that the marks keep.
python3 - "$work/memory" "$(dirname "$0")/../support" <<'PY'
import os, random, shutil, sys
folder = sys.argv[1]
sys.path.insert(0, sys.argv[2])
from recordings import typical_recording
rng = random.Random(9)
for i in range(40000):
    player = os.path.join(folder, "distinct" if i < 10000 else "more", f"player{i // 20:05d}")
    os.makedirs(player, exist_ok=True)
    with open(os.path.join(player, f"run{i % 20:02d}.rec"), "wb") as out:
        out.write(typical_recording(rng, frames=10))
for copy in "cde":
    for player in sorted(os.listdir(os.path.join(folder, "distinct"))):
        target = os.path.join(folder, "copies", copy, player + copy)
        os.makedirs(target)
        for name in os.listdir(os.path.join(folder, "distinct", player)):
            shutil.copyfile(os.path.join(folder, "distinct", player, name),
                            os.path.join(target, name))
PY
memory=$work/memory
for options in "--rank" "--rank --by-player --sha256"; do
    # shellcheck disable=SC2086
    few=$(peak_kib "$judge" $options --format csv "$memory/distinct")
    # shellcheck disable=SC2086
    distinct=$(peak_kib "$judge" $options --format csv "$memory/distinct" "$memory/more")
    # shellcheck disable=SC2086
    copies=$(peak_kib "$judge" $options --format csv "$memory/distinct" "$memory/copies")
    awk -v f="$few" -v d="$distinct" -v c="$copies" -v name="$options" 'BEGIN {
        printf "%-28s peak %6d KiB for 10,000; for 40,000 %6d KiB (%.0f bytes per further one)" \
               ", %6d KiB as copies (%.0f bytes per further one)\n",
               name, f, d, (d - f) * 1024 / 30000, c, (c - f) * 1024 / 30000
    }'
done
