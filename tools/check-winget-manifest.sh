#!/usr/bin/env bash
# Checks a winget manifest that tools/winget-manifest.sh wrote for INSTALLER (VERSION) against
# what the Windows Package Manager's schema 1.6.0 requires of each of its three files: every
# required field there and of the right form, the three files naming the same package, version
# and schema, and the installer's entry the nullsoft installer for the current user, its
# address ending in the installer's name and its SHA-256 the installer's.
#
#   bash tools/check-winget-manifest.sh FOLDER INSTALLER VERSION
set -euo pipefail

if [[ $# -ne 3 ]]; then
    echo "usage: check-winget-manifest.sh FOLDER INSTALLER VERSION" >&2
    exit 2
fi
folder=$1 installer=$2 version=$3
failures=0
fail() {
    echo "check-winget-manifest: $*" >&2
    failures=$((failures + 1))
}

# The value of a top-level KEY (or, with an indented "  KEY", of a list item's), as written.
field() {
    local file=$1 key=$2
    sed -n "s/^\(- \)\?${key}: //p" "$file" | head -n 1
}
# require FILE KEY PATTERN: the field is there and matches the extended regular expression.
require() {
    local file=$1 key=$2 pattern=$3 value
    value=$(field "$file" "$key")
    if [[ -z $value ]]; then
        fail "$(basename "$file") has no $key"
    elif ! grep -q -E -x -e "$pattern" <<<"$value"; then
        fail "$(basename "$file"): $key is '$value', which is not of the form $pattern"
    fi
}

shopt -s nullglob
versions=("$folder"/*.yaml)
shopt -u nullglob
version_file="" installer_file="" locale_file=""
for file in "${versions[@]}"; do
    case $(field "$file" ManifestType) in
        version) version_file=$file ;;
        installer) installer_file=$file ;;
        defaultLocale) locale_file=$file ;;
        *) fail "$(basename "$file") is of no manifest type that winget reads" ;;
    esac
done
for kind in version installer locale; do
    name=${kind}_file
    [[ -n ${!name} ]] || fail "no $kind manifest in $folder"
done
if ((failures > 0)); then
    exit 1
fi

identifier=$(field "$version_file" PackageIdentifier)
# The schema's forms: two to eight parts of up to 32 characters, no blanks or reserved ones.
part='[^].[:space:]\\/:*?"<>|[:cntrl:]]{1,32}'
for file in "$version_file" "$installer_file" "$locale_file"; do
    require "$file" PackageIdentifier "$part(\\.$part){1,7}"
    require "$file" PackageVersion '[^\\/:*?"<>|[:cntrl:]]{1,128}'
    require "$file" ManifestVersion '[0-9]+\.[0-9]+\.[0-9]+'
    [[ $(field "$file" PackageIdentifier) == "$identifier" ]] ||
        fail "$(basename "$file") names another package than $identifier"
    [[ $(field "$file" PackageVersion) == "$version" ]] ||
        fail "$(basename "$file") is not of version $version"
    [[ $(field "$file" ManifestVersion) == 1.6.0 ]] ||
        fail "$(basename "$file") is not of schema 1.6.0"
    [[ $(basename "$file") == "$identifier".*yaml ]] ||
        fail "$(basename "$file") is not named after $identifier"
done

require "$version_file" DefaultLocale '[a-zA-Z]{2,8}(-[a-zA-Z0-9]{1,8})*'
[[ $(field "$version_file" DefaultLocale) == "$(field "$locale_file" PackageLocale)" ]] ||
    fail "the default locale is not the one that the locale manifest is of"

require "$locale_file" PackageLocale '[a-zA-Z]{2,8}(-[a-zA-Z0-9]{1,8})*'
require "$locale_file" Publisher '.{2,256}'
require "$locale_file" PackageName '.{2,256}'
require "$locale_file" License '.{3,512}'
require "$locale_file" ShortDescription '.{3,256}'

require "$installer_file" InstallerType nullsoft
require "$installer_file" Scope user
require "$installer_file" Architecture x64
grep -q -x 'Installers:' "$installer_file" || fail "the installer manifest lists no Installers"
sha256=$(sha256sum "$installer" | cut -d ' ' -f 1 | tr a-f A-F)
require "$installer_file" '  InstallerSha256' "$sha256"
name=$(basename "$installer")
require "$installer_file" '  InstallerUrl' "https://[^[:space:]]+/${name//./\\.}"

if ((failures > 0)); then
    echo "check-winget-manifest: $failures faults in $folder" >&2
    exit 1
fi
echo "check-winget-manifest: $identifier $version passes"
