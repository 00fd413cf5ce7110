#!/usr/bin/env bash
# installer_test.sh WINE WINESERVER PREFIX SETUP OLDER_SETUP OPENER RECORDING LEVEL TIME POINTS
#                   VERSION APP_EXE JUDGE_EXE README LICENSE UNINSTALLER
#
# The installer under Wine, in a prefix made afresh at PREFIX, as a player meets it: SETUP
# (VERSION) installs silently over OLDER_SETUP, an older version already there; the programs,
# the README, the licence and the uninstaller (the build's APP_EXE, JUDGE_EXE, README, LICENSE
# and UNINSTALLER, byte for byte), the Start menu shortcut, the recording file type and the
# uninstall entry are then in place. OPENER opens RECORDING through the registered open command
# and expects the window to show LEVEL, TIME and POINTS. While a program runs, neither an
# uninstall nor an upgrade changes anything. The uninstall entry's quiet command then removes
# every file and key. A .rec type that another program has is kept by the install, and given
# back by the uninstall when the user had let the installer take it; one that another program
# takes after the install is kept by the uninstall. Without a display the window is not opened
# (the zelvan-judge stands in for it as the program running) and the test ends as skipped (77)
# once the rest has passed.
set -euo pipefail

if [[ $# -ne 16 ]]; then
    echo "usage: installer_test.sh WINE WINESERVER PREFIX SETUP OLDER_SETUP OPENER RECORDING LEVEL TIME POINTS VERSION APP_EXE JUDGE_EXE README LICENSE UNINSTALLER" >&2
    exit 2
fi
wine=$1 wineserver=$2 prefix=$3 setup=$4 older_setup=$5 opener=$6 recording=$7
level=$8 time=$9 points=${10} version=${11}
declare -A built=([ZelvanCup.exe]=${12} [zelvan-judge.exe]=${13} [README.md]=${14} [LICENSE]=${15}
                  [uninstall.exe]=${16})

export WINEPREFIX=$prefix WINEDEBUG=-all LC_ALL=C.UTF-8
# No .NET or HTML engine to offer while the prefix is made, and no menu entries or file types
# on the host's own desktop for what is installed inside it.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Wine's background programs outlive the program that started them and would hold this script's
# output open: a persistent server started first, detached, serves every program instead.
rm -rf "$prefix"
mkdir -p "$prefix"
"$wineserver" -p30 </dev/null >/dev/null 2>&1
"$wine" wineboot -i </dev/null >/dev/null 2>&1

win() {
    "$wine" "$@" </dev/null 2>/dev/null | tr -d '\r'
}

user='HKEY_CURRENT_USER'
classes="$user\\Software\\Classes"
progid_key="$classes\\ZelvanCup.Recording"
uninstall_key="$user\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZelvanCup"

# The keys under these, with their values, as `reg query /s` shows them: one Wine start each,
# however many values are then looked at.
registry=
read_registry() {
    registry=
    local key
    for key in "$@"; do
        registry+=$(win reg query "$key" /s || true)$'\n'
    done
}

# One value of a key in the registry read last, as "TYPE<TAB>DATA" ("" for the default value);
# no output when there is none.
reg_value() {
    KEY=$1 NAME=${2:-(Default)} awk '
        $0 == ENVIRON["KEY"] { inside = 1; next }
        /^$/ { inside = 0 }
        inside && index($0, "    " ENVIRON["NAME"] "    ") == 1 {
            rest = substr($0, length(ENVIRON["NAME"]) + 9)
            split(rest, parts, "    ")
            print parts[1] "\t" substr(rest, length(parts[1]) + 5)
            exit
        }' <<<"$registry"
}
expect_value() {
    local key=$1 name=$2 expected=$3
    local actual
    actual=$(reg_value "$key" "$name")
    [[ "$actual" == "$expected" ]] ||
        fail "$key [${name:-(Default)}] is '${actual//$'\t'/ }', expected '${expected//$'\t'/ }'"
}
key_exists() {
    "$wine" reg query "$1" </dev/null >/dev/null 2>&1
}

run_setup() {
    local what=$1 installer=$2
    if ! "$wine" "$installer" /S </dev/null >/dev/null 2>&1; then
        fail "$what: the silent install failed"
    fi
}
# A silent run that must fail, as NSIS does when the script gives up: with status 2.
expect_refused() {
    local what=$1
    shift
    local status=0
    "$wine" "$@" </dev/null >/dev/null 2>&1 || status=$?
    [[ $status -eq 2 ]] || fail "$what: ended with status $status, not 2 (refused)"
}

# The uninstaller hands its work to a copy of itself and returns at once; done once the entry,
# the last thing it removes, is gone.
run_quiet_uninstall() {
    local what=$1 folder=$2
    local quiet
    read_registry "$uninstall_key"
    quiet=$(reg_value "$uninstall_key" QuietUninstallString)
    if [[ "$quiet" != $'REG_SZ\t"'"$folder"'\uninstall.exe" /S' ]]; then
        fail "$what: QuietUninstallString is '$quiet'"
        return
    fi
    "$wine" "$folder\\uninstall.exe" /S </dev/null >/dev/null 2>&1 ||
        fail "$what: the silent uninstall failed"
    local waited
    for ((waited = 0; waited < 120; ++waited)); do
        key_exists "$uninstall_key" || break
        sleep 0.5
    done
    ! key_exists "$uninstall_key" || fail "$what: the uninstall entry is still there a minute later"
}

# Nothing of ours anywhere: no file whose name holds ZelvanCup on drive C:, nothing in the user's
# registry that names it.
expect_nothing_left() {
    local what=$1
    local files
    files=$(find "$prefix/drive_c" -iname '*zelvan*' -print)
    [[ -z "$files" ]] || fail "$what: files left behind: $files"
    local export="$prefix/user-after.reg"
    (cd "$prefix" && "$wine" reg export HKCU user-after.reg /y </dev/null >/dev/null 2>&1) ||
        fail "$what: cannot export the user's registry"
    local keys
    keys=$(iconv -f UTF-16LE -t UTF-8 "$export" | tr -d '\r' | grep -i -n 'zelvan' || true)
    [[ -z "$keys" ]] || fail "$what: registry entries left behind:"$'\n'"$keys"
    rm -f "$export"
}

# Where the installer puts things for this user, in Windows's terms and in the host's.
mapfile -t folders < <(win cmd /c 'echo %LOCALAPPDATA%& echo %APPDATA%')
folder="${folders[0]}\\Programs\\ZelvanCup"
shortcut="${folders[1]}\\Microsoft\\Windows\\Start Menu\\Programs\\ZelvanCup.lnk"
mapfile -t unix_paths < <(win winepath -u "$folder" "$shortcut")
unix_folder=${unix_paths[0]}
unix_shortcut=${unix_paths[1]}

# This build installed whole: its files, byte for byte, and nothing else in the folder; the
# shortcut; the entry; recordings opening in its window.
expect_installed() {
    local what=$1
    local expected_files actual_files name
    expected_files=$(printf '%s\n' "${!built[@]}" | LC_ALL=C sort)
    actual_files=$(find "$unix_folder" -mindepth 1 -maxdepth 1 -printf '%f\n' 2>/dev/null | LC_ALL=C sort)
    [[ "$actual_files" == "$expected_files" ]] ||
        fail "$what: the installed folder holds '${actual_files//$'\n'/ }', expected '${expected_files//$'\n'/ }'"
    for name in "${!built[@]}"; do
        cmp -s "${built[$name]}" "$unix_folder/$name" || fail "$what: $name is not this build's"
    done
    [[ -f "$unix_shortcut" ]] || fail "$what: no Start menu shortcut at $shortcut"
    read_registry "$classes\\.rec" "$progid_key" "$uninstall_key"
    expect_value "$classes\\.rec" "" $'REG_SZ\tZelvanCup.Recording'
    expect_value "$progid_key\\shell\\open\\command" "" $'REG_SZ\t"'"$folder"'\ZelvanCup.exe" "%1"'
    expect_value "$uninstall_key" DisplayVersion $'REG_SZ\t'"$version"
}

# Starts the installed PROGRAM (zelvan-judge.exe waiting for a list on its standard input, which
# stop_installed ends) and returns once it runs.
running= running_pid=
start_installed() {
    running=$1
    if [[ $running == zelvan-judge.exe ]]; then
        rm -f "$prefix/list"
        mkfifo "$prefix/list"
        "$wine" "$folder\\$running" --files-from - <"$prefix/list" >/dev/null 2>&1 &
        exec 3>"$prefix/list"
    else
        "$wine" "$folder\\$running" </dev/null >/dev/null 2>&1 &
    fi
    running_pid=$!
    # Wine's own process list is empty; a Windows process's command line here is its Windows one.
    local waited
    for ((waited = 0; waited < 120; ++waited)); do
        ps -eo args= | grep -q -i -F "$folder\\$running" && return 0
        sleep 0.5
    done
    fail "$running did not start within a minute"
}
stop_installed() {
    if [[ $running == zelvan-judge.exe ]]; then
        exec 3>&-
    else
        # Wine runs a Windows program as the process that it was started as.
        kill "$running_pid" 2>/dev/null || true
    fi
    wait "$running_pid" || true
}

echo "== [${SECONDS}s] an older version, then this one over it"
run_setup "older version" "$older_setup"
read_registry "$uninstall_key"
expect_value "$uninstall_key" DisplayVersion $'REG_SZ\t0.9.0'
run_setup "upgrade" "$setup"

echo "== [${SECONDS}s] installed files, shortcut and keys"
expect_installed "upgrade"
if [[ -f "$unix_shortcut" ]] && ! grep -a -q -i -F "$folder\\ZelvanCup.exe" "$unix_shortcut" &&
     ! iconv -f UTF-16LE -t UTF-8 "$unix_shortcut" 2>/dev/null | grep -a -q -i -F "$folder\\ZelvanCup.exe"; then
    fail "the Start menu shortcut does not lead to $folder\\ZelvanCup.exe"
fi

expect_value "$classes\\.rec\\OpenWithProgids" ZelvanCup.Recording $'REG_NONE\t'
expect_value "$progid_key\\DefaultIcon" "" $'REG_SZ\t'"$folder\\ZelvanCup.exe,0"
expect_value "$uninstall_key" DisplayName $'REG_SZ\tZelvanCup'
expect_value "$uninstall_key" Publisher $'REG_SZ\tThe ZelvanCup authors'
expect_value "$uninstall_key" DisplayIcon $'REG_SZ\t'"$folder\\ZelvanCup.exe,0"
expect_value "$uninstall_key" InstallLocation $'REG_SZ\t'"$folder"
expect_value "$uninstall_key" UninstallString $'REG_SZ\t"'"$folder"'\uninstall.exe"'
expect_value "$uninstall_key" NoModify $'REG_DWORD\t0x1'
expect_value "$uninstall_key" NoRepair $'REG_DWORD\t0x1'
# In kilobytes: what the folder holds.
kilobytes=$(( $(du -b -c "$unix_folder"/* | tail -n 1 | cut -f1) / 1024 ))
size=$(reg_value "$uninstall_key" EstimatedSize)
if [[ "$size" != $'REG_DWORD\t0x'* ]] || (( ${size#*$'\t'} < kilobytes - 1 || ${size#*$'\t'} > kilobytes + 1 )); then
    fail "EstimatedSize is '${size//$'\t'/ }', the folder holds $kilobytes KiB"
fi

skipped=0
if [[ -n "${DISPLAY:-}" ]]; then
    echo "== [${SECONDS}s] a recording opened through the registered command"
    mkdir -p "$prefix/drive_c/recordings"
    cp "$recording" "$prefix/drive_c/recordings/cup final run.rec"
    "$wine" "$opener" 'C:\recordings\cup final run.rec' "$level" "$time" "$points" </dev/null ||
        fail "the registered open command did not show the recording analysed"
    rm -rf "$prefix/drive_c/recordings"
else
    echo "== [${SECONDS}s] no display: the registered open command is not tried"
    skipped=1
fi

# A program that runs from the install keeps its file: removing or replacing the rest would leave
# an entry, a shortcut and a file type that lead to nothing. So nothing is touched. The
# uninstaller runs in place (_?=), as an upgrade runs it, so that its status is its own.
echo "== [${SECONDS}s] uninstall and upgrade while a program runs"
start_installed zelvan-judge.exe
expect_refused "uninstall while zelvan-judge runs" "$folder\\uninstall.exe" /S "_?=$folder"
expect_installed "uninstall while zelvan-judge runs"
stop_installed
if [[ -n "${DISPLAY:-}" ]]; then
    start_installed ZelvanCup.exe
else
    start_installed zelvan-judge.exe
fi
expect_refused "upgrade while $running runs" "$setup" /S
expect_installed "upgrade while $running runs"
stop_installed

echo "== [${SECONDS}s] uninstalled"
run_quiet_uninstall "uninstall" "$folder"
expect_nothing_left "uninstall"

# Another program's .rec stays its own: the silent install, which cannot ask, only offers ZelvanCup
# under Open with. Where the user let the interactive one take .rec (as this test sets it), an
# upgrade keeps that, and the uninstall gives .rec back.
echo "== [${SECONDS}s] another program's .rec kept, and given back"
"$wine" reg add "$classes\\.rec" /ve /d OtherApp.Rec /f </dev/null >/dev/null 2>&1
run_setup "install beside OtherApp.Rec" "$setup"
read_registry "$classes\\.rec"
expect_value "$classes\\.rec" "" $'REG_SZ\tOtherApp.Rec'
expect_value "$classes\\.rec\\OpenWithProgids" ZelvanCup.Recording $'REG_NONE\t'
"$wine" reg add "$classes\\.rec" /ve /d ZelvanCup.Recording /f </dev/null >/dev/null 2>&1
"$wine" reg add "$uninstall_key" /v ReplacedRecordingType /d OtherApp.Rec /f </dev/null >/dev/null 2>&1
run_setup "upgrade after taking .rec" "$setup"
read_registry "$classes\\.rec" "$uninstall_key"
expect_value "$classes\\.rec" "" $'REG_SZ\tZelvanCup.Recording'
expect_value "$uninstall_key" ReplacedRecordingType $'REG_SZ\tOtherApp.Rec'
run_quiet_uninstall "uninstall" "$folder"
read_registry "$classes\\.rec"
expect_value "$classes\\.rec" "" $'REG_SZ\tOtherApp.Rec'
expect_nothing_left "uninstall that gives .rec back"

echo "== [${SECONDS}s] uninstalled after another program took .rec"
"$wine" reg delete "$classes\\.rec" /f </dev/null >/dev/null 2>&1
run_setup "install again" "$setup"
read_registry "$classes\\.rec"
expect_value "$classes\\.rec" "" $'REG_SZ\tZelvanCup.Recording'
"$wine" reg add "$classes\\.rec" /ve /d Other.Recording /f </dev/null >/dev/null 2>&1
run_quiet_uninstall "uninstall" "$folder"
read_registry "$classes\\.rec"
expect_value "$classes\\.rec" "" $'REG_SZ\tOther.Recording'
expect_nothing_left "uninstall after another program took .rec"

"$wineserver" -k >/dev/null 2>&1 || true
if ((failures > 0)); then
    echo "installer_test: $failures checks failed" >&2
    exit 1
fi
if ((skipped)); then
    echo "installer_test: passed, without opening the window: there is no display" >&2
    exit 77
fi
echo "installer_test: passed"
