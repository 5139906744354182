#!/usr/bin/env bash
# The manual pages and the bash completion against the programs' own --help:
# every command the usage names and every option the help lists is in the
# manual, and the manual names no option the help does not list (a
# one-dash name only for a one-letter option); the completion offers the
# commands first, and for each command exactly the options the program takes
# there (an option it does not take is "Unknown option"), files after an
# option of a file and nothing after any other value, so a new or renamed
# option fails here until all say it. Every page's footer names the version
# --version prints. The window program's page is held to its --help alike.
#   help_in_manual.sh ELECTRON_TRACE MANUAL.1 COMPLETION [ELECTRON_CAPACITOR PAGE.1]
set -euo pipefail

tool=$1
manual=$2
completion=$(realpath "$3")
window=${4:-}
window_page=${5:-}
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

version=$("$tool" --version)
for page in "$manual" $window_page; do
  grep -q "^\.TH .* \"electron-capacitor ${version#electron-trace }\"" "$page" ||
    fail "$page's footer does not name the version of '$version'"
done

# A manual as text: roff's escaped hyphens and font changes undone.
as_text() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\(aq/'"'"'/g' "$1"; }
text=$(as_text "$manual")

# The options PAGE names are exactly those HELP lists: its --names, and a
# one-dash name (outside the examples, where other programs' options stand)
# only as the one-letter form of a listed option. Lines naming the OTHER
# program speak of its options.
same_options() {  # PAGE HELP OTHER
  local named listed
  named=$(as_text "$1" | grep -v -- "$3" | grep -oE -- '--[A-Za-z][A-Za-z-]*' | sort -u)
  listed=$(grep -oE -- '--[A-Za-z][A-Za-z-]*' <<<"$2" | sort -u)
  [ "$named" = "$listed" ] || fail "$1 names $(comm -23 <(echo "$named") <(echo "$listed") | paste -sd' ')," \
    "--help lists $(comm -13 <(echo "$named") <(echo "$listed") | paste -sd' ') beyond the other"
  local short
  for short in $(as_text "$1" | grep -v -- "$3" | sed '/^\.EX/,/^\.EE/d' | grep -oE -- '(^|[^A-Za-z0-9-])-[A-Za-z]([^A-Za-z-]|$)' |
    grep -oE -- '-[A-Za-z]' | sort -u); do
    grep -qx -- "-$short" <<<"$listed" || fail "$1 names $short, which --help does not list as -$short"
  done
}
same_options "$manual" "$("$tool" --help)" electron-capacitor
[ -z "$window" ] || same_options "$window_page" "$("$window" --help)" electron-trace

# What the completion offers after "electron-trace WORDS... CURRENT".
offered() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _electron_trace; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$completion" electron-trace "$@"
}

usage=$("$tool" --help)
commands=$(sed -n 's/^ *\(Usage: \)\{0,1\}electron-trace \([a-z][a-z]*\).*/\2/p' <<<"$usage" | sort -u)
[ -n "$commands" ] || fail "the usage names no command"
for command in $commands; do
  grep -q "electron-trace $command" <<<"$text" || fail "the manual has no synopsis of 'electron-trace $command'"
  grep -qx "$command" < <(offered "") || fail "the completion does not offer the command $command"
done

# Options as the help lists them, for the tool without a command and for each command.
for command in "" $commands; do
  help=$("$tool" $command --help)
  options=$(grep -o -- '--[A-Za-z][A-Za-z-]*' <<<"$help" | sort -u)
  completed=$(if [ -n "$command" ]; then offered "$command" "--"; else offered "--"; fi)
  for option in $options; do
    grep -qE -- "$option([^A-Za-z-]|\$)" <<<"$text" || fail "the manual does not name $option"
    takes=yes
    errors=$("$tool" $command "$option" 2>&1 >/dev/null </dev/null) || true
    grep -q "Unknown option '${option#--}'" <<<"$errors" && takes=no
    offers=no
    grep -qx -- "$option" <<<"$completed" && offers=yes
    [ "$takes" = "$offers" ] ||
      fail "'electron-trace $command' takes $option: $takes, the completion offers it: $offers"
  done
done

# What follows an option of a value, for each command: file names (here, a
# folder with one file) or nothing.
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
touch "$files/path.png"
value_cases=(
  "trace --png FILE|path.png"
  "trace --png=FILE|path.png"
  "trace --csv FILE|path.png"
  "trace -B FILE|"
  "trace --B=FILE|"
  "trace --quiet=FILE|"
  "sweep --svg FILE|path.png"
  "cutoff --csv FILE|"
  "cutoff --png=FILE|"
  "cutoff --svg FILE|path.png"
  "cutoff --jobs FILE|"
)
for case in "${value_cases[@]}"; do
  words=${case%%|*}
  expected=${case#*|}
  words=${words#trace }
  words=${words//FILE/}
  # bash splits "--png=" at "=", as an interactive shell's completion sees it.
  words=${words//=/ = }
  # shellcheck disable=SC2086  # the words of the command line
  got=$(cd "$files" && offered $words "" | paste -sd' ')
  [ "$got" = "$expected" ] || fail "after 'electron-trace ${case%%|*}' the completion offers '$got', not '$expected'"
done

[ "$failures" = 0 ] || exit 1
echo "manual and completion match --help"
