#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --test, testing) needs, but only when
# one is missing, so that a machine that has them all pays one dpkg query.
set -euo pipefail

packages=(g++ cmake ninja-build qt6-base-dev libcli11-dev nlohmann-json3-dev)
if [[ "${1:-}" == "--test" ]]; then
    packages+=(clang clang-format libclang-rt-dev libgtest-dev libgmock-dev libbenchmark-dev git)
    # The cross builds: their compilers, Wine and qemu to run what they build, and the
    # GoogleTest sources that they compile for themselves.
    packages+=(g++-mingw-w64-x86-64-posix wine wine64 qemu-user g++-aarch64-linux-gnu
               g++-i686-linux-gnu googletest)
    # The Windows window's test starts the real program under Wine on a virtual display.
    packages+=(xvfb xauth)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if ! command -v apt-get >/dev/null; then
    echo "install-deps: these packages are missing and there is no apt-get to install them: ${missing[*]}" >&2
    exit 1
fi
run_as_root=()
if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        run_as_root=(sudo -n)
    else
        echo "install-deps: these packages are missing and installing them needs root: ${missing[*]}" >&2
        echo "install-deps: run this command as root, or install them with apt-get first." >&2
        exit 1
    fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${run_as_root[@]}" apt-get update -qq ||
   ! "${run_as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null; then
    echo "install-deps: apt-get could not install ${missing[*]}; see its messages above." >&2
    exit 1
fi
