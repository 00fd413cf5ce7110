#!/usr/bin/env bash
# Tries the Debian package as a user gets it: on a brand-new minimal Debian of this machine's
# release (a debootstrap chroot), installs it with apt-get, which brings only the dependencies
# the package names, then runs `zelvan-judge --version`, zelvan-judge on the sample event and
# the window for a few seconds on a virtual display.
#
#   bash tools/try-deb.sh [PACKAGE.deb]   (default: the one tools/package-deb.sh made)
#
# Needs root; installs debootstrap when it is missing. The minimal system is made once (a few
# minutes) into ${TMPDIR:-/tmp}/zelvancup-try-deb-RELEASE.tar and reused.
set -euo pipefail
cd "$(dirname "$0")/.."

deb=${1:-}
if [[ -z $deb ]]; then
    shopt -s nullglob
    made=(build/release/zelvancup_*.deb)
    if [[ ${#made[@]} -ne 1 ]]; then
        echo "try-deb: expected one build/release/zelvancup_*.deb, found ${#made[@]};" \
             "make it with: bash tools/package-deb.sh" >&2
        exit 2
    fi
    deb=${made[0]}
fi
[[ -f $deb ]] || { echo "try-deb: no package $deb" >&2; exit 2; }
[[ $(id -u) -eq 0 ]] || { echo "try-deb: needs root: it makes and enters a chroot" >&2; exit 2; }

release=$(. /etc/os-release && echo "$VERSION_CODENAME")
base=${TMPDIR:-/tmp}/zelvancup-try-deb-$release.tar
if [[ ! -f $base ]]; then
    if ! command -v debootstrap >/dev/null; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap \
            </dev/null
    fi
    echo "try-deb: making a minimal Debian $release in $base (once)"
    fresh=$(mktemp -d)
    debootstrap --variant=minbase "$release" "$fresh" >"$fresh.log" 2>&1 ||
        { tail -n 20 "$fresh.log" >&2; exit 1; }
    tar -C "$fresh" -cf "$base.part" . && mv "$base.part" "$base"
    rm -rf --one-file-system "$fresh" "$fresh.log"
fi

root=$(mktemp -d)
chmod 755 "$root"  # apt's download user must be able to reach the chroot's files
cleanup() {
    umount "$root/proc" 2>/dev/null || true
    # Never follows a mount that is still there into the machine's own files.
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
tar -C "$root" -xf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/root/"
cp -r judge/examples/cup "$root/root/cup"
mount -t proc proc "$root/proc"

echo "try-deb: installing $(basename "$deb") on a fresh Debian $release"
chroot "$root" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    bash -s "$(basename "$deb")" <<'INSIDE'
set -euo pipefail
cd /root
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >apt.log 2>&1 || { cat apt.log; exit 1; }
apt-get install -y -qq --no-install-recommends "./$1" </dev/null >apt.log 2>&1 ||
    { tail -n 30 apt.log; exit 1; }

echo '$ zelvan-judge --version'
zelvan-judge --version
echo '$ zelvan-judge cup'
zelvan-judge cup | tee judged.txt
grep -qE '^Points: [0-9]+$' judged.txt || { echo "try-deb: zelvan-judge scored no recording"; exit 1; }

# Only to look at the window: a virtual display and a tool that finds windows by name.
apt-get install -y -qq --no-install-recommends xvfb xauth xdotool </dev/null >apt.log 2>&1 ||
    { tail -n 30 apt.log; exit 1; }
cat >window.sh <<'WINDOW'
ZelvanCup &
app=$!
if ! timeout 20 xdotool search --sync --onlyvisible --name '^ZelvanCup 4 Event 8 Points Calculator$' >/dev/null; then
    echo "try-deb: the window did not appear"
    exit 1
fi
sleep 3
if ! kill -0 "$app" 2>/dev/null; then
    echo "try-deb: the window closed by itself"
    exit 1
fi
echo "the window is up"
kill "$app"
WINDOW
echo '$ xvfb-run -a ZelvanCup'
xvfb-run -a bash window.sh
INSIDE
echo "try-deb: the package installs and both programs run"
