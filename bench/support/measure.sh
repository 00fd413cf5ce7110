# What the benchmark scripts measure with, sourced by them.

# The wall time of one command in nanoseconds, its output thrown away.
time_ns() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $((end - start))
}

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Peak resident memory in KiB of one command, its output thrown away, as GNU time reports it.
# The child's peak starts from the small image of time itself, so `true` measured the same way
# is the floor under every figure (about 1 MiB; a Python parent would put it above 13 MiB, more
# than some commands measured here need).
peak_kib() {
    local report status=0
    report=$(mktemp)
    /usr/bin/time -f %M -o "$report" "$@" >/dev/null 2>&1 || status=$?
    tail -n 1 "$report"
    rm -f "$report"
    return "$status"
}
