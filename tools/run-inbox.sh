#!/usr/bin/env bash
# Builds zelvan-inbox and starts it on the example cup: a fresh data folder, the example cup's
# recordings sent in as their players would send them (a folder per player), then the server
# runs until Ctrl-C. Open the address it prints in a browser.
#
#   bash tools/run-inbox.sh [ADDR:PORT]     default 127.0.0.1:8080
set -euo pipefail
cd "$(dirname "$0")/.."
listen=${1:-127.0.0.1:8080}

bash tools/install-deps.sh --inbox
cmake --preset inbox >/dev/null
cmake --build --preset inbox

data=build/inbox-example
rm -rf "$data"
log=$(mktemp)
build/inbox/inbox/zelvan-inbox serve --data "$data" --listen "$listen" --title "Example cup" \
    --uploads-per-minute 0 >"$log" &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 50); do
    grep -q 'listening on' "$log" && break
    kill -0 "$server" 2>/dev/null || { cat "$log"; exit 1; }
    sleep 0.1
done
url=$(sed -n 's/.*listening on //p' "$log")
for recording in judge/examples/cup/*/*.rec; do
    player=$(basename "$(dirname "$recording")")
    printf '%s %s: ' "$player" "$(basename "$recording")"
    curl -sS --data-binary @"$recording" -H 'Content-Type: application/octet-stream' \
        "${url}api/recordings?player=$player"
done
echo "The example cup's inbox is at $url (standings at ${url}standings); Ctrl-C stops it."
wait "$server"
