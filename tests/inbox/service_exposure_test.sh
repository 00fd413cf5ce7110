#!/usr/bin/env bash
# The service file's sandbox as `systemd-analyze security` scores it (0 is the most closed, 10
# the most exposed): it must stay at 2.0 or below, what systemd calls "OK".
#   service_exposure_test.sh SYSTEMD_ANALYZE SERVICE_FILE
set -euo pipefail
analyze=$1 service=$2
report=$("$analyze" security --offline=yes --no-pager "$service" 2>&1) || true
score=$(printf '%s\n' "$report" | sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')
if [[ -z "$score" ]]; then
    printf '%s\n' "$report"
    echo "no exposure level in systemd-analyze's report"
    exit 1
fi
echo "exposure level of $(basename "$service"): $score"
if ! awk -v s="$score" 'BEGIN { exit !(s <= 2.0) }'; then
    printf '%s\n' "$report" | grep -v '^  ✓' || true
    echo "the exposure level $score is above 2.0"
    exit 1
fi
