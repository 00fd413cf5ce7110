#!/usr/bin/env bash
# check_install_tree.sh BUILD PREFIX
# Installs BUILD into PREFIX as a user's `cmake --install` does, and checks that what desktops
# look up is there and fits together: the desktop entry starts an installed program and names
# its window class, the icon exists at every size in its folder, the entry's file types are
# defined, every program has a man page, the judge has its shell completions, and the AppStream
# validator accepts the tree.
set -uo pipefail
build=$1 prefix=$2
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || exit 1
cd "$prefix" || exit 1

failed=0
problem() {
    echo "install tree: $*" >&2
    failed=1
}

entry=share/applications/zelvancup.desktop
if [[ ! -f $entry ]]; then
    problem "no desktop entry $entry"
    exit 1
fi
value() { sed -n "s/^$1=//p" "$entry"; }

program=$(value Exec | cut -d ' ' -f 1)
[[ -x bin/$program ]] || problem "the desktop entry starts $program, which is not in bin/"
# Qt names the window class after the program's file name; the desktop matches windows to their
# entry by it, or the running window gets a task-bar button of its own without name and icon.
[[ "$(value StartupWMClass)" == "$program" ]] ||
    problem "StartupWMClass is '$(value StartupWMClass)', the window class $program"

# Width and height from the PNG header, big-endian at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }
icon=$(value Icon)
for size in 16 22 24 32 48 64 96 128 256; do
    file=share/icons/hicolor/${size}x${size}/apps/$icon.png
    if [[ ! -f $file ]]; then
        problem "no icon $file"
    elif [[ "$(png_size "$file")" != "${size}x${size}" ]]; then
        problem "$file is $(png_size "$file") pixels"
    fi
done
[[ -f share/icons/hicolor/scalable/apps/$icon.svg ]] || problem "no scalable icon $icon.svg"

for type in $(value MimeType | tr ';' ' '); do
    grep -qs "<mime-type type=\"$type\"" share/mime/packages/*.xml ||
        problem "the desktop entry opens $type, which no installed definition defines"
done

for file in bin/*; do
    name=$(basename "$file")
    [[ -f share/man/man1/$name.1 || -f share/man/man1/$name.1.gz ]] ||
        problem "$name has no man page"
done

[[ -f share/doc/zelvancup/copyright ]] || problem "no licence in share/doc/zelvancup/copyright"

# The judge's completions where each shell looks; zsh's under /usr (the Debian package) go where
# Debian's zsh reads a package's.
if [[ -x bin/zelvan-judge ]]; then
    for file in share/bash-completion/completions/zelvan-judge \
        share/zsh/site-functions/_zelvan-judge share/fish/vendor_completions.d/zelvan-judge.fish; do
        [[ -f $file ]] || problem "no completion $file"
    done
    rm -rf "$prefix.usr"
    cmake --install "$build" --prefix "$prefix.usr/usr" >/dev/null || exit 1
    [[ -f $prefix.usr/usr/share/zsh/vendor-completions/_zelvan-judge ]] ||
        problem "installed under /usr, zsh's completion is not in share/zsh/vendor-completions"
fi

output=$(appstreamcli validate-tree --no-net . 2>&1)
status=$?
if [[ $status -ne 0 ]] || grep -qE '^ *[EWIP]: ' <<<"$output"; then
    printf '%s\n' "$output"
    problem "appstreamcli validate-tree exited with $status"
fi
exit $failed
