#!/usr/bin/env bash
# Writes the winget manifest of a release's installer into FOLDER: the three files that a
# submission to the Windows Package Manager's community repository holds, in the layout of its
# schema 1.6.0 (the version, the installer, the default locale).
#
#   bash tools/winget-manifest.sh INSTALLER VERSION DESCRIPTION URL FOLDER
#
# URL is where the installer is published: its download address is URL/<installer's name>.
# tools/check-winget-manifest.sh checks the result.
set -euo pipefail

if [[ $# -ne 5 ]]; then
    echo "usage: winget-manifest.sh INSTALLER VERSION DESCRIPTION URL FOLDER" >&2
    exit 2
fi
installer=$1 version=$2 description=$3 url=${4%/} folder=$5
identifier=ZelvanCup.ZelvanCup
schema=1.6.0
sha256=$(sha256sum "$installer" | cut -d ' ' -f 1 | tr a-f A-F)

mkdir -p "$folder"
header() {
    printf '# Created by tools/winget-manifest.sh\n'
    printf '# yaml-language-server: $schema=https://aka.ms/winget-manifest.%s.%s.schema.json\n\n' "$1" "$schema"
    printf 'PackageIdentifier: %s\nPackageVersion: %s\n' "$identifier" "$version"
}
{
    header version
    printf 'DefaultLocale: en-US\nManifestType: version\nManifestVersion: %s\n' "$schema"
} >"$folder/$identifier.yaml"
# The installer asks for no administrator rights and installs for the current user alone; /S,
# which winget gives a nullsoft installer, installs silently.
{
    header installer
    printf 'InstallerType: nullsoft\nScope: user\nUpgradeBehavior: install\n'
    printf 'FileExtensions:\n- rec\n'
    printf 'Installers:\n- Architecture: x64\n  InstallerUrl: %s/%s\n  InstallerSha256: %s\n' \
        "$url" "$(basename "$installer")" "$sha256"
    printf 'ManifestType: installer\nManifestVersion: %s\n' "$schema"
} >"$folder/$identifier.installer.yaml"
{
    header defaultLocale
    printf 'PackageLocale: en-US\nPublisher: The ZelvanCup authors\nPackageName: ZelvanCup\n'
    printf 'License: MIT\nShortDescription: %s\n' "$description"
    printf 'ManifestType: defaultLocale\nManifestVersion: %s\n' "$schema"
} >"$folder/$identifier.locale.en-US.yaml"
