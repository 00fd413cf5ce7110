#!/usr/bin/env bash
# page_in_browser_test.sh JUDGE EXAMPLES OUT
# The standings page of the example cup (EXAMPLES/cup), as a reader gets it: tidy finds no error
# or warning in it; headless Chromium opens it, and every recording's path is on the page as the
# text of its row; Chromium's pictures of it go to OUT (standings.png as on a desktop,
# standings-dark.png in the dark scheme, standings-phone.png on a phone's width). A batch too
# long for one sheet prints on A4 with the header row on every page.
set -uo pipefail
judge=$1 examples=$2 out=$3
for tool in chromium tidy pdfinfo pdftotext; do
    if ! command -v "$tool" >/dev/null; then
        echo "no $tool here, so the page was not checked: bash tools/install-deps.sh --test" >&2
        exit 77
    fi
done

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
problem() {
    echo "page: $*" >&2
    failed=1
}

# A browser of its own for each run: a fresh profile, nothing fetched or synchronised, no
# sandbox (it cannot start one as root), no GPU. The page itself loads nothing.
browse() {
    local profile
    profile=$(mktemp -d "$work/profile.XXXXXX")
    timeout 120 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --hide-scrollbars --user-data-dir="$profile" "$@" 2>>"$work/chromium.log"
}

(cd "$examples" && "$judge" --rank --format html cup) >"$out/standings.html" ||
    problem "the judge failed on the example cup"
page="file://$out/standings.html"

tidy_output=$(tidy -errors -quiet "$out/standings.html" 2>&1)
tidy_status=$?
if [[ $tidy_status -ne 0 || -n $tidy_output ]]; then
    printf '%s\n' "$tidy_output" >&2
    problem "tidy exited with $tidy_status"
fi

# Every recording's path is the text of a row's heading, as the browser built the page.
dom=$(browse --dump-dom "$page")
dom=${dom//<wbr>/}  # where a path may break
paths=$(cd "$examples" && "$judge" --format tsv cup | tail -n +2 | cut -f 1)
[[ -n $paths ]] || problem "the judge found no recordings in the example cup"
while IFS= read -r path; do
    [[ $dom == *"<th scope=\"row\">$path</th>"* ]] || problem "$path is not on the page"
done <<<"$paths"
[[ $dom == *"<h1>Standings</h1>"* ]] || problem "the page has no heading"

browse --screenshot="$out/standings.png" --window-size=900,420 "$page" >/dev/null
browse --screenshot="$out/standings-dark.png" --window-size=900,420 --force-dark-mode \
    --blink-settings=preferredColorScheme=0 "$page" >/dev/null
browse --screenshot="$out/standings-phone.png" --window-size=390,844 "$page" >/dev/null
for picture in standings standings-dark standings-phone; do
    [[ $(head -c 8 "$out/$picture.png" 2>/dev/null | od -An -tx1 | tr -d ' ') == 89504e470d0a1a0a ]] ||
        problem "Chromium made no picture $picture.png"
done

# Printed: a batch of 120 recordings needs a few sheets; each is A4 and starts with the header.
mkdir -p "$work/long"
for i in $(seq -w 1 40); do
    mkdir -p "$work/long/player$i"
    cp "$examples"/cup/alice/run1.rec "$examples"/cup/bob/run2.rec "$examples"/cup/carol/run1.rec \
        "$work/long/player$i/"
done
(cd "$work" && "$judge" --rank --format html long) >"$work/long.html"
browse --no-pdf-header-footer --print-to-pdf="$out/long.pdf" "file://$work/long.html" >/dev/null
pages=$(pdfinfo "$out/long.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
if [[ -z $pages || $pages -lt 2 ]]; then
    problem "120 recordings printed on ${pages:-no} pages"
else
    pdfinfo -f 1 -l "$pages" "$out/long.pdf" | grep '^Page.*size:' | grep -v '(A4)$' &&
        problem "a page is not A4"
    for ((p = 1; p <= pages; p++)); do
        header=$(pdftotext -f "$p" -l "$p" -layout "$out/long.pdf" - | grep -m 1 'Recording')
        [[ $header =~ Place.*Recording.*Level.*Time.*Points ]] || problem "page $p has no header row"
    done
fi

if [[ $failed -ne 0 ]]; then
    tail -n 20 "$work/chromium.log" >&2
fi
exit $failed
