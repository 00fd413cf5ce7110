#!/usr/bin/env bash
# Runs a checker and passes only when it succeeds and says nothing: validators report warnings
# and hints on their output but still exit with 0.
output=$("$@" 2>&1)
status=$?
if [[ $status -ne 0 || -n "$output" ]]; then
    printf '%s\n' "$output"
    echo "silent: '$*' exited with $status and printed the above" >&2
    exit 1
fi
