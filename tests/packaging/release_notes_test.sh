#!/usr/bin/env bash
# release_notes_test.sh SCRIPT TEMPLATE BUILT_CHANGELOG VERSION
# The release notes made from a changelog by SCRIPT (from_changelog.cmake): small changelogs
# written here, each with what must come out or why it must be refused; then the Debian
# changelog the build made from CHANGELOG.md, read by Debian's own parser.
set -uo pipefail
script=$1 template=$2 built_changelog=$3 version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# run NAME VERSION: converts $work/NAME.md; output in $work/NAME.xml, NAME.debian, NAME.err.
run() {
    cmake "-DCHANGELOG=$work/$1.md" "-DVERSION=$2" "-DMETAINFO_IN=$template" \
        "-DMETAINFO=$work/$1.xml" "-DDEBIAN_CHANGELOG=$work/$1.debian" -DPACKAGE=zelvancup \
        "-DMAINTAINER=The ZelvanCup authors <zelvancup@example.org>" -P "$script" \
        >"$work/$1.err" 2>&1
}

fail() {
    echo "case $1: $2" >&2
    failed=1
}

# accepted NAME VERSION TEXT EXPECTED...: each EXPECTED is "xml:LINE" or "debian:LINE", a line
# that the metainfo or the Debian changelog must hold exactly; "!xml:TEXT" is text that must
# not be anywhere in the metainfo.
accepted() {
    local name=$1 version=$2 text=$3
    shift 3
    printf '%s' "$text" >"$work/$name.md"
    if ! run "$name" "$version"; then
        fail "$name" "refused: $(cat "$work/$name.err")"
        return
    fi
    local expected
    for expected in "$@"; do
        case $expected in
            xml:*) grep -qxF -- "${expected#xml:}" "$work/$name.xml" ||
                       fail "$name" "no metainfo line '${expected#xml:}' in: $(cat "$work/$name.xml")" ;;
            debian:*) grep -qxF -- "${expected#debian:}" "$work/$name.debian" ||
                          fail "$name" "no changelog line '${expected#debian:}' in:"$'\n'"$(cat "$work/$name.debian")" ;;
            '!xml:'*) ! grep -qF -- "${expected#!xml:}" "$work/$name.xml" ||
                          fail "$name" "the metainfo holds '${expected#!xml:}'" ;;
        esac
    done
    local long
    long=$(awk 'length > 79 && !/^ -- /' "$work/$name.debian")
    [[ -z $long ]] || fail "$name" "changelog lines beyond 79 columns: $long"
    if command -v dpkg-parsechangelog >/dev/null; then
        dpkg-parsechangelog -l "$work/$name.debian" >/dev/null 2>"$work/$name.parse" ||
            fail "$name" "dpkg-parsechangelog refuses it: $(cat "$work/$name.parse")"
    fi
}

# refused NAME VERSION TEXT MESSAGE: the conversion must fail and say MESSAGE.
refused() {
    local name=$1 version=$2 text=$3 message=$4
    printf '%s' "$text" >"$work/$name.md"
    if run "$name" "$version"; then
        fail "$name" "accepted; expected a refusal saying '$message'"
    elif ! tr -s ' \n' ' ' <"$work/$name.err" | grep -qF -- "$message"; then
        fail "$name" "refused, but without '$message': $(cat "$work/$name.err")"
    fi
}

preamble=$'# Changelog\n\nText about the file, with - dashes\n- and ### marks that are not entries.\n\n'

accepted unreleased_left_out 1.1.0 "$preamble"$'## [Unreleased]\n\n### Added\n\n- Not yet.\n\n## [1.1.0] - 2024-02-29\n\n### Fixed\n\n- Done.\n' \
    'xml:    <release version="1.1.0" date="2024-02-29">' \
    'xml:          <li>Done.</li>' \
    '!xml:Not yet' '!xml:dashes' \
    'debian:zelvancup (1.1.0) unstable; urgency=medium' \
    'debian:  * Fixed:' 'debian:    - Done.' \
    'debian: -- The ZelvanCup authors <zelvancup@example.org>  Thu, 29 Feb 2024 00:00:00 +0000'

# Semicolons and brackets are where a CMake list would cut or join the text; markup characters
# must reach the XML escaped, and code spans as AppStream's own.
accepted text_kept_whole 2.0.0 $'## [2.0.0] - 2000-01-01\n\n### Changed\n\n- Reads `a;b` [x] & <y>; more\n  on a second line;\n  and a third.\n' \
    'xml:          <li>Reads <code>a;b</code> [x] &amp; &lt;y&gt;; more on a second line; and a third.</li>' \
    'debian:    - Reads `a;b` [x] & <y>; more on a second line; and a third.' \
    'debian: -- The ZelvanCup authors <zelvancup@example.org>  Sat, 01 Jan 2000 00:00:00 +0000'

# Lines may be 79 columns long, not 80: the first item's first line is exactly 79 columns, the
# second item's would be 80 with "wxyz".
words="$(printf 'word%02d ' $(seq 1 10))"
accepted long_item_wrapped 1.0.0 $'## [1.0.0] - 2026-12-15\n\n### Added\n\n- '"$words"$'xyz word11\n- '"$words"$'wxyz\n\n[1.0.0]: https://example.org/zelvancup/1.0.0\n' \
    'debian:    - word01 word02 word03 word04 word05 word06 word07 word08 word09 word10 xyz' \
    'debian:      word11' \
    'debian:    - word01 word02 word03 word04 word05 word06 word07 word08 word09 word10' \
    'debian:      wxyz' \
    'debian: -- The ZelvanCup authors <zelvancup@example.org>  Tue, 15 Dec 2026 00:00:00 +0000' \
    '!xml:https://'

accepted several_releases 1.10.0 $'## [1.10.0] - 2025-03-01\n\n### Added\n\n- Ten.\n\n## [1.9.0] - 2025-03-01\n\n## [1.2.3] - 1999-12-31\n\n### Removed\n\n- Old.\n' \
    'xml:    <release version="1.10.0" date="2025-03-01">' \
    'xml:    <release version="1.9.0" date="2025-03-01"/>' \
    'xml:    <release version="1.2.3" date="1999-12-31">' \
    'debian:zelvancup (1.9.0) unstable; urgency=medium' 'debian:  * Release 1.9.0.' \
    'debian: -- The ZelvanCup authors <zelvancup@example.org>  Sat, 01 Mar 2025 00:00:00 +0000' \
    'debian: -- The ZelvanCup authors <zelvancup@example.org>  Fri, 31 Dec 1999 00:00:00 +0000'

refused other_version 1.1.0 $'## [1.0.0] - 2026-12-15\n' \
    'the newest release is 1.0.0, the project'"'"'s version 1.1.0'
refused no_release 1.0.0 $'# Changelog\n\n## [Unreleased]\n\n### Added\n\n- Soon.\n' \
    'the newest release is none'
refused older_first 1.0.0 $'## [1.0.0] - 2026-12-15\n\n## [1.1.0] - 2026-12-16\n' \
    '1.1.0 is listed after 1.0.0'
refused older_dated_later 1.1.0 $'## [1.1.0] - 2026-12-15\n\n## [1.0.0] - 2026-12-16\n' \
    '1.0.0 is dated after the newer 1.1.0'
refused unreleased_after_release 1.0.0 $'## [1.0.0] - 2026-12-15\n\n## [Unreleased]\n' \
    ':3: [Unreleased] must come before every release'
refused bad_heading 1.0.0 $'## 1.0.0 - 2026-12-15\n' ':1: a release heading is'
refused bad_date 1.0.0 $'## [1.0.0] - 2026-13-01\n' ':1: 2026-13-01 is not a date'
refused item_without_group 1.0.0 $'## [1.0.0] - 2026-12-15\n\n- Loose.\n' \
    ':3: a change belongs under a "### " heading'
refused stray_text 1.0.0 $'## [1.0.0] - 2026-12-15\n\n### Added\n\n* Starred.\n' \
    ':5: a release holds "### " headings and "- " items, not "* Starred."'
refused lone_continuation 1.0.0 $'## [1.0.0] - 2026-12-15\n\n### Added\n\n  continued\n' \
    ':5: an indented line continues a "- " item'

# What the build made from CHANGELOG.md is a Debian changelog of the project's version.
if ! parsed=$(dpkg-parsechangelog -l "$built_changelog" -S Version 2>&1); then
    fail built "dpkg-parsechangelog refuses $built_changelog: $parsed"
elif [[ $parsed != "$version" ]]; then
    fail built "$built_changelog is of version $parsed, the project's $version"
fi
exit $failed
