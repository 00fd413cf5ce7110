#!/usr/bin/env bash
# Times `zelvan-judge --rank --by-player --sha256` on 10,000 typical recordings of 20 KB, in
# folders of players, against the plain batch of the same files (`zelvan-judge --format csv`),
# in one run and from a warm cache, and prints the ratio (goal: 1.3 or less). The runs take
# turns, so a machine that slows down slows both alike. Then the peak memory of --rank and of
# --rank --by-player --sha256, for the whole batch and for half of it: what each further
# recording adds, which the fingerprint may raise by its 32 bytes and little more.
#
#   bash bench/judge/by_player_vs_batch.sh [path/to/zelvan-judge] [recordings] [repetitions]
#
# Build the command optimised first, e.g.
#   cmake --preset bench && cmake --build --preset bench --target zelvan-judge
set -euo pipefail

judge=${1:-build/bench/judge/zelvan-judge}
count=${2:-10000}
repetitions=${3:-5}
[[ -x "$judge" ]] || { echo "by_player_vs_batch: no zelvan-judge at $judge" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/cup"

# Recordings of about 20 KB as batch_vs_cat.sh makes them, 20 to a player, in two halves;
# every hundredth is a copy of another player's, as a copied run would be.
python3 - "$folder" "$count" <<'PY'
import os, random, struct, sys
folder, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(8)
frames = 750
previous = None
for i in range(count):
    half = "a" if i < count // 2 else "b"
    player = os.path.join(folder, half, f"player{i // 20:04d}")
    os.makedirs(player, exist_ok=True)
    finish = rng.uniform(4.5, 8.5)  # recording units: 10.3 s .. 19.5 s
    events = [(finish * k / 10, 3 + k % 5) for k in range(10)] + [(finish, 0)]
    body = bytearray(struct.pack("<I", frames) + bytes(16) + b"QWQUU001.LEV")
    body += rng.randbytes(27 * frames + 4)
    body += struct.pack("<I", len(events))
    for time, kind in events:
        body += struct.pack("<d4sI", time, bytes(4), kind)
    if i % 100 == 99 and previous is not None:
        body = previous
    with open(os.path.join(player, f"run{i % 20:02d}.rec"), "wb") as out:
        out.write(body)
    previous = body
PY

bytes=$(du -sb "$folder" | cut -f1)
echo "recordings: $count in $folder ($((bytes / 1024)) KiB), $repetitions runs each"

time_ns() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $((end - start))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

plain() { "$judge" --format csv "$folder/a" "$folder/b"; }
by_player() { "$judge" --rank --by-player --sha256 --format csv "$folder/a" "$folder/b"; }

# Warm the page cache once; nothing is dropped from it.
plain >/dev/null
by_player >/dev/null 2>&1

plain_times=""
by_player_times=""
for ((i = 0; i < repetitions; i++)); do
    plain_times+="$(time_ns plain) "
    by_player_times+="$(time_ns by_player) "
done
plain_median=$(printf '%s\n' $plain_times | median)
by_player_median=$(printf '%s\n' $by_player_times | median)
awk -v p="$plain_median" -v b="$by_player_median" -v n="$count" 'BEGIN {
    printf "plain batch (csv)                %9.1f ms (median, %.1f us per recording)\n",
           p / 1e6, p / 1e3 / n
    printf "--rank --by-player --sha256      %9.1f ms (median, %.1f us per recording)\n",
           b / 1e6, b / 1e3 / n
    printf "ratio by player / plain batch: %.2f (goal <= 1.3)\n", b / p
}'

# Peak resident memory in KiB of one command, its output thrown away.
peak_kib() {
    python3 - "$@" <<'PY'
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
}
half=$((count / 2))
for options in "--rank" "--rank --by-player --sha256"; do
    # shellcheck disable=SC2086
    whole=$(peak_kib "$judge" $options --format csv "$folder/a" "$folder/b")
    # shellcheck disable=SC2086
    halved=$(peak_kib "$judge" $options --format csv "$folder/a")
    awk -v w="$whole" -v h="$halved" -v n="$((count - half))" -v name="$options" 'BEGIN {
        printf "%-28s peak %7d KiB (%d KiB for half): %.0f bytes per further recording\n",
               name, w, h, (w - h) * 1024 / n
    }'
done
