#!/bin/sh
# wine-run.sh WINE WINESERVER PROGRAM [ARGUMENT...]: runs a Windows program of the build under
# Wine, with WINEPREFIX and the rest of Wine's settings in the environment.
#
# The first Wine program to start also starts the wineserver and Wine's own background
# programs, which inherit its standard output and error and hold them open until they quit,
# seconds after the last program ended: whoever waits for that output to close (CTest, Ninja)
# waits that long for every program, or gives up. Started here first, detached from the output,
# they serve every program instead; when a server is running already, starting another fails
# at once and costs nothing.
wine=$1
wineserver=$2
shift 2
if "$wineserver" -p30 </dev/null >/dev/null 2>&1; then
    "$wine" wineboot </dev/null >/dev/null 2>&1
fi
exec "$wine" "$@"
