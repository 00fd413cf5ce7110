#!/usr/bin/env bash
# Builds everything and runs every test: in a plain debug build, whose sources clang-tidy then
# checks (`tidy`); under AddressSanitizer and UndefinedBehaviorSanitizer, where the fuzz targets
# also run for a while; and in the cross builds for Windows x86-64 (under Wine), aarch64 (under
# qemu-aarch64) and 32-bit x86. Then `release`: the release is made twice and must come out the
# same, and its Debian package must pass lintian (tools/check-release.sh).
#
#   bash tools/test.sh                  every build
#   bash tools/test.sh dev windows      only these presets
#   bash tools/test.sh tidy             only clang-tidy (it builds dev first)
#   bash tools/test.sh release          only the release check
set -euo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
if [[ ${#presets[@]} -eq 0 ]]; then
    presets=(dev tidy asan windows aarch64 x86 release)
fi

bash tools/install-deps.sh --test
export QT_QPA_PLATFORM=offscreen
# Every tool the tests use is installed now: the inbox's browser test fails rather than skips
# when it finds no browser.
export ZELVAN_ALL_TOOLS=1

# Layout first: it is the cheapest check and the one a newcomer trips over.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

# The Windows build's tests, the window's among them, on a virtual display: the real
# ZelvanCup.exe is started, driven and closed there. Then the window once more on a screen of
# 144 pixels per inch: Wine reads that setting when it starts, so it gets a prefix of its own,
# set before its first program runs.
# Made the way the tests make theirs (same locale, no .NET or HTML engine to ask about, the
# server up before the first program); what Wine said is shown only when it fails.
make_144dpi_prefix() {
    local prefix=$1 log="$1.log" attempt wine wineserver
    wine=$(sed -n 's/^ZELVAN_WINE:FILEPATH=//p' build/windows/CMakeCache.txt)
    wineserver=$(sed -n 's/^ZELVAN_WINESERVER:FILEPATH=//p' build/windows/CMakeCache.txt)
    for attempt in 1 2; do
        rm -rf "$prefix"
        if env -u ZELVAN_WINE_PREFIX sh cmake/toolchains/wine-run.sh "$wine" "$wineserver" "$prefix" \
            reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
            </dev/null >"$log" 2>&1 && WINEPREFIX="$prefix" "$wineserver" -w >>"$log" 2>&1; then
            touch "$prefix/.zelvan-144dpi"
            return 0
        fi
        echo "Making the Wine prefix at 144 pixels per inch failed (attempt $attempt):" >&2
        cat "$log" >&2
    done
    return 1
}

# Under load Wine now and then fails to start a program at all: the test ends at once with no
# output (twice in some two thousand runs here). Such a test gets a second try;
# one that fails twice fails.
test_windows() {
    xvfb-run -a -s '-screen 0 1024x768x24' ctest --preset windows --repeat until-pass:2
    local hidpi="$PWD/build/wineprefix-144dpi"
    if [[ ! -f "$hidpi/.zelvan-144dpi" ]]; then
        make_144dpi_prefix "$hidpi"
    fi
    # By name: a discovered test keeps only its first label with this CMake. Its results go
    # beside the first run's rather than over them.
    ZELVAN_WINE_PREFIX="$hidpi" ZELVAN_EXPECTED_DPI=144 \
        xvfb-run -a -s '-screen 0 1024x768x24' ctest --preset windows -R '^WindowTest\.' \
        --repeat until-pass:2 --output-junit ctest-results-144dpi.xml
}

# clang-tidy over the dev build's own translation units: what is generated into build/ (moc,
# resources) is not ours to fix. It needs that build, since uic's headers are included. Its
# long per-file chatter is shown only when it finds something. A pattern that matches no file
# checks nothing and says nothing, so the files it checked are counted from the command lines
# that run-clang-tidy prints, one for each.
run_tidy() {
    local log=build/dev/clang-tidy.log root checked
    cmake --preset dev >/dev/null
    cmake --build --preset dev
    root=$(printf '%s' "$PWD" | sed 's/[][\.*^$+?(){}|]/\\&/g')
    if ! run-clang-tidy -quiet -j "$(nproc)" -p build/dev "^$root/(?!build/)" >"$log" 2>&1; then
        grep -v -e 'clang-tidy[-0-9]* --use-color' -e ' generated\.$' "$log" >&2 || true
        echo "clang-tidy found the faults above; all it said is in $log" >&2
        return 1
    fi
    checked=$(grep -c '^clang-tidy[-0-9]* --use-color ' "$log" || true)
    if [[ $checked -eq 0 ]]; then
        echo "clang-tidy checked no file: no file in build/dev/compile_commands.json matched" >&2
        return 1
    fi
    step_note="clang-tidy checked $checked files"
}

# Every test preset writes its results as JUnit (ctest-results*.xml in its build folder): what
# a step's runs wrote is what it ran, whatever the step is.
step_results() {
    find build -name 'ctest-results*.xml' -newer "$1"
}

# Each step ends with how many of its tests passed and were skipped, and why each was skipped,
# so that a skip that should not happen is seen; the whole command ends with them all.
started=$(mktemp)
trap 'rm -f "$started"' EXIT
summary=()
all_results=()
for preset in "${presets[@]}"; do
    echo "== $preset"
    touch "$started"
    step_note=""
    if [[ "$preset" == release ]]; then
        bash tools/check-release.sh
    elif [[ "$preset" == tidy ]]; then
        run_tidy
    else
        cmake --preset "$preset" >/dev/null
        cmake --build --preset "$preset"
        if [[ "$preset" == windows ]]; then
            test_windows
        else
            ctest --preset "$preset"
        fi
    fi
    mapfile -t results < <(step_results "$started")
    if [[ -n "$step_note" ]]; then
        step_summary="$preset: $step_note"
    else
        step_summary=$(python3 tools/test-summary.py "$preset" "${results[@]}")
    fi
    echo "$step_summary"
    summary+=("$step_summary")
    all_results+=("${results[@]}")
done
echo "== summary"
printf '%s\n' "${summary[@]}"
if [[ ${#all_results[@]} -gt 0 ]]; then
    python3 tools/test-summary.py --total "${all_results[@]}"
fi
