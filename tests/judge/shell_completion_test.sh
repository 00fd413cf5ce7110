#!/usr/bin/env bash
# shell_completion_test.sh SHELL FOLDER JUDGE
# Loads zelvan-judge's completion for SHELL (bash, zsh or fish) from FOLDER into that shell and
# completes the lines a user types: "--fo" becomes "--format"; after "--format" (a blank or "=")
# come exactly the formats that JUDGE takes; a path completes to file names, also after "--",
# where no option is offered; a free text value is offered nothing.
set -uo pipefail
shell=$1 folder=$2 judge=$3
if ! command -v "$shell" >/dev/null; then
    echo "no $shell here, so its completion was not tried: bash tools/install-deps.sh --test" >&2
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cup" "$work/empty"
: >"$work/cup/alice.rec"
cd "$work" || exit 1

# The formats that the judge takes: named in its message for one that it does not, and each
# accepted.
formats=$("$judge" --format '?' empty 2>&1 | sed -n 's/.*: use \(.*\)$/\1/p' | sed 's/,//g; s/ or / /')
read -ra formats <<<"$formats"
if [[ ${#formats[@]} -lt 2 ]]; then
    echo "the judge named no formats: $("$judge" --format '?' empty 2>&1)" >&2
    exit 1
fi
for format in "${formats[@]}"; do
    "$judge" --format "$format" empty >/dev/null || {
        echo "the judge does not take --format $format" >&2
        exit 1
    }
done

# Each shell prints, for every line given, "== LINE" and then what it offers, one a line.
offers_bash() {
    bash --norc --noprofile -c '
        # compopt works only while bash completes a line: here it notes what it was asked.
        compopt() { [[ "$*" == "+o default" ]] && default=; }
        source "$1/zelvan-judge.bash" || exit 1
        spec=$(complete -p zelvan-judge)
        shift
        for line; do
            echo "== $line"
            # As readline splits a line: at blanks, with "=" a word of its own.
            read -ra COMP_WORDS <<<"${line//=/ = }"
            [[ $line == *" " ]] && COMP_WORDS+=("")
            COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$line COMP_POINT=${#line}
            default=1
            [[ $spec == *"-o default"* ]] || default=
            COMPREPLY=()
            _zelvan_judge
            if ((${#COMPREPLY[@]} > 0)); then
                printf "%s\n" "${COMPREPLY[@]}"
            elif [[ -n $default ]]; then
                # An empty answer leaves the word to the shell, which completes file names.
                compgen -f -- "${COMP_WORDS[COMP_CWORD]}"
            fi
        done
    ' bash "$folder" "$@"
}

# zsh completes only in its line editor: an interactive zsh on a pseudo-terminal gets each line
# and a Tab; compadd, through which every completion offers its matches, prints them too.
offers_zsh() {
    cat >"$work/drive.zsh" <<'EOF'
zmodload zsh/zpty
folder=$1
shift
zpty shell zsh -f -i
zpty -w shell "PS1='' PROMPT_EOL_MARK=''; bindkey -e"
zpty -w shell "fpath=($folder \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w shell 'compadd() {
  if (( ${@[(I)-[OAD]]} )); then builtin compadd "$@"; return; fi
  local -a hits; local hit; builtin compadd -A hits "$@"
  for hit in $hits; do print -r -- "HIT$((1)):$hit"; done
  builtin compadd "$@"
}'
zpty -w shell 'complete-and-mark() { zle complete-word; print -n -- "END$((1))-END" }
zle -N complete-and-mark; bindkey "^I" complete-and-mark'
for line; do
  zpty -w -n shell "$line"$'\t'
  zpty -r -m shell out '*END1-END*' || { print -u2 "zsh did not complete: $line"; exit 1 }
  print -r -- "== $line"
  print -r -- "${out//$'\r'/}" | sed -n 's/^.*HIT1://p'
  zpty -w -n shell $'\C-u'
done
zpty -d shell
EOF
    timeout 300 zsh -f "$work/drive.zsh" "$folder" "$@"
}

offers_fish() {
    fish --no-config -c '
        source $argv[1]/zelvan-judge.fish; or exit 1
        for line in $argv[2..-1]
            echo "== $line"
            complete -C "$line" | string replace -r "\t.*" ""
        end
        true  # string replace fails when a line is offered nothing
    ' "$folder" "$@"
}

lines=(
    "zelvan-judge --fo"
    "zelvan-judge --format "
    "zelvan-judge --format="
    "zelvan-judge --format=m"
    "zelvan-judge cup/a"
    "zelvan-judge -- --f"
    "zelvan-judge -- cup/a"
    "zelvan-judge --title "
)
want=(
    "--format"
    "${formats[*]}"
    "${formats[*]}"
    "markdown"
    "alice.rec"
    ""
    "alice.rec"
    ""
)

output=$("offers_$shell" "${lines[@]}") || {
    printf '%s\n' "$output"
    echo "$shell could not complete the lines" >&2
    exit 1
}

# What came for one line, sorted, one blank between: the value alone for "--format=VALUE" and
# the file name alone for a path.
offered() {
    awk -v line="== $1" '$0 == line { on = 1; next } /^== / { on = 0 } on' <<<"$output" |
        sed 's/^--format=//; s|^cup/||; /^$/d' | sort -u | tr '\n' ' ' | sed 's/ $//'
}

failed=0
for i in "${!lines[@]}"; do
    expected=$(tr ' ' '\n' <<<"${want[i]}" | sed '/^$/d' | sort -u | tr '\n' ' ' | sed 's/ $//')
    got=$(offered "${lines[i]}")
    if [[ $got != "$expected" ]]; then
        echo "$shell: '${lines[i]}' offers [$got], not [$expected]" >&2
        failed=1
    fi
done
exit $failed
