#!/bin/sh
# wine-run.sh WINE WINESERVER PREFIX PROGRAM [ARGUMENT...]: runs a Windows program of the build
# under Wine in the prefix PREFIX, or in ZELVAN_WINE_PREFIX when that is set (a prefix with other
# settings, such as another screen resolution). Wine's own messages are off; so are the .NET and
# HTML engines, so that making a prefix never asks to install them.
#
# The first Wine program to start also starts the wineserver and Wine's own background
# programs, which inherit its standard output and error and hold them open until they quit,
# seconds after the last program ended: whoever waits for that output to close (CTest, Ninja)
# waits that long for every program, or gives up. Started here first, detached from the output,
# they serve every program instead; when a server is running already, starting another fails
# at once and costs nothing.
wine=$1
wineserver=$2
export WINEPREFIX="${ZELVAN_WINE_PREFIX:-$3}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine maps Windows names to Unix ones through the locale's character set: under the C locale
# (a fresh machine, CI) a name beyond ASCII has no Unix form, and tests of such names fail.
export LC_ALL=C.UTF-8
shift 3
if "$wineserver" -p30 </dev/null >/dev/null 2>&1; then
    "$wine" wineboot </dev/null >/dev/null 2>&1
fi
exec "$wine" "$@"
