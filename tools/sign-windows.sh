#!/usr/bin/env bash
# Signs Windows programs and installers in place with Authenticode (osslsigncode, SHA-256), so that
# Windows names their publisher instead of warning of an unknown one:
#
#   ZELVAN_SIGNING_CERTIFICATE=cert.pem ZELVAN_SIGNING_KEY=key.pem bash tools/sign-windows.sh FILE...
#
# ZELVAN_SIGNING_CERTIFICATE names the code-signing certificate (PEM or DER; a PEM file may carry
# the chain after it), ZELVAN_SIGNING_KEY its private key (PEM or DER, unencrypted: the build runs
# unattended). The signing time is SOURCE_DATE_EPOCH, the commit's time in a release: a signature
# holds nothing else that changes from one signing to the next, so a release signed with the
# same certificate and key is the same bytes every time. No time-stamping service is asked: that
# would put the time of signing in the signature, and no service can be reached from a build.
set -euo pipefail

fail() {
    echo "sign-windows: $*" >&2
    exit 1
}

[[ $# -gt 0 ]] || fail "name the files to sign"
certificate=${ZELVAN_SIGNING_CERTIFICATE:-}
key=${ZELVAN_SIGNING_KEY:-}
[[ -n $certificate && -n $key ]] ||
    fail "set ZELVAN_SIGNING_CERTIFICATE and ZELVAN_SIGNING_KEY to the certificate's and key's files"
[[ -r $certificate ]] || fail "cannot read the certificate $certificate"
[[ -r $key ]] || fail "cannot read the key $key"
[[ ${SOURCE_DATE_EPOCH:-} =~ ^[0-9]+$ ]] ||
    fail "SOURCE_DATE_EPOCH must hold the signing time (seconds since 1970), as tools/release.sh sets it"
command -v osslsigncode >/dev/null ||
    fail "osslsigncode is missing: bash tools/install-deps.sh --sign (as root)"

for file in "$@"; do
    signed="$file.signing"
    rm -f "$signed"
    if ! output=$(osslsigncode sign -certs "$certificate" -key "$key" -h sha256 -n ZelvanCup \
                      -time "$SOURCE_DATE_EPOCH" -in "$file" -out "$signed" 2>&1); then
        rm -f "$signed"
        echo "$output" >&2
        fail "could not sign $file"
    fi
    mv -f "$signed" "$file"
done
