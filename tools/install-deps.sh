#!/usr/bin/env bash
# Installs the Debian packages that a task needs, but only when one is missing, so that a
# machine that has them all pays one dpkg query.
#
#   bash tools/install-deps.sh [--window] [--judge] [--inbox] [--bench] [--package] [--windows]
#                              [--wine] [--sign] [--screenshot] [--release] [--test]
#
# --window builds the window, --judge zelvan-judge, --inbox zelvan-inbox (beside the judge, whose
# libraries it uses), --bench the benchmarks, --package the Debian package of the programs,
# --windows the Windows downloads (zip and installer), --wine runs them, --sign signs them,
# --screenshot drives a window on a virtual display and saves its picture, --release checks a
# release (beside --package, --windows and --wine, which make it), --test everything and runs
# every test; no option builds the three programs.
set -euo pipefail

window=(qt6-base-dev)
# The judge's command line, its json, and SHA-256 from libcrypto (found through pkg-config).
judge=(libcli11-dev nlohmann-json3-dev libssl-dev pkg-config)
# The inbox's web server, database and export archive, found through pkg-config.
inbox=(libmicrohttpd-dev libsqlite3-dev libarchive-dev pkg-config)
# unicode-data: the escapes of names are made from Unicode's own list of the characters that
# show nothing (Default_Ignorable_Code_Point), at build time, for every program.
packages=(g++ cmake ninja-build unicode-data)
[[ $# -gt 0 ]] || set -- --window --judge --inbox
for task in "$@"; do
    case "$task" in
        --window) packages+=("${window[@]}") ;;
        --judge) packages+=("${judge[@]}") ;;
        # curl sends the example cup to it in tools/run-inbox.sh, as the README shows.
        --inbox) packages+=("${judge[@]}" "${inbox[@]}" curl) ;;
        --bench) packages+=("${judge[@]}" "${inbox[@]}" libbenchmark-dev python3 strace time) ;;
        # dpkg-shlibdeps works out the package's dependencies, with file telling it the programs.
        --package) packages+=("${window[@]}" "${judge[@]}" "${inbox[@]}" dpkg-dev file) ;;
        # nsis makes the installer that sits beside the zip.
        --windows) packages+=("${judge[@]}" g++-mingw-w64-x86-64-posix zip nsis) ;;
        --wine) packages+=(wine wine64 fonts-wine) ;;
        --sign) packages+=(osslsigncode) ;;
        --screenshot) packages+=(xvfb xauth xdotool imagemagick) ;;
        # The check signs with a certificate that openssl makes on the spot.
        --release) packages+=(lintian osslsigncode openssl) ;;
        --test)
            packages+=("${window[@]}" "${judge[@]}" clang clang-format clang-tidy libclang-rt-dev
                       libgtest-dev libgmock-dev libbenchmark-dev git
                       desktop-file-utils appstream shared-mime-info groff-base)
            # The cross builds: their compilers, Wine and qemu to run what they build, and the
            # GoogleTest sources that they compile for themselves.
            packages+=(g++-mingw-w64-x86-64-posix wine wine64 qemu-user g++-aarch64-linux-gnu
                       g++-i686-linux-gnu googletest)
            # libcrypto for the aarch64 and 32-bit x86 builds: Debian's packages of those
            # architectures, installed beside the host's (multiarch).
            packages+=(libssl-dev:arm64 libssl-dev:i386)
            # The Windows installer, made and then installed and removed under Wine.
            packages+=(nsis)
            # The Windows window's test starts the real program under Wine on a virtual display;
            # the Qt window's accessibility test reads the real window through AT-SPI there.
            packages+=(xvfb xauth at-spi2-core dbus-daemon python3-gi gir1.2-atspi-2.0)
            # The judge's page is opened and printed in a real browser and checked by tidy, its
            # Markdown rendered as forums do; its completions run in the shells that read them.
            packages+=(chromium tidy poppler-utils cmark-gfm zsh fish)
            # The inbox: its libraries; Python drives the clients of its process tests; systemd's
            # analyzer scores its service's sandbox (no running systemd needed).
            packages+=("${inbox[@]}" python3 systemd)
            # The inbox's pages in a real browser: Chromium driven through WebDriver, checked by
            # tidy and by axe-core, which npm fetches once (tools/fetch-axe-core.sh).
            packages+=(chromium chromium-driver python3-selenium tidy)
            command -v npm >/dev/null || packages+=(npm)
            # The release check makes both packages, signs the Windows ones with a certificate
            # made on the spot and lints the Debian one.
            packages+=(dpkg-dev file zip lintian osslsigncode openssl)
            # The summary of what each step ran and skipped reads CTest's JUnit files.
            packages+=(python3)
            ;;
        *)
            echo "install-deps: unknown option $task; use --window, --judge, --inbox, --bench, --package, --windows, --wine, --sign, --screenshot, --release or --test" >&2
            exit 2
            ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
# The same package may be asked for by two tasks.
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)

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
# A package of another architecture ("libssl-dev:arm64") needs that architecture known to dpkg
# before apt-get update lists its packages.
for package in "${missing[@]}"; do
    architecture=${package#*:}
    [[ $architecture != "$package" ]] || continue
    if ! dpkg --print-foreign-architectures | grep -qx "$architecture" &&
       [[ $(dpkg --print-architecture) != "$architecture" ]]; then
        "${run_as_root[@]}" dpkg --add-architecture "$architecture"
    fi
done
# Builds started side by side may install at the same time: the second waits for dpkg's lock
# rather than failing on it.
apt_options=(-o DPkg::Lock::Timeout=1800)
if ! "${run_as_root[@]}" apt-get "${apt_options[@]}" update -qq ||
   ! "${run_as_root[@]}" apt-get "${apt_options[@]}" install -y -qq --no-install-recommends \
       "${missing[@]}" </dev/null; then
    echo "install-deps: apt-get could not install ${missing[*]}; see its messages above." >&2
    exit 1
fi
