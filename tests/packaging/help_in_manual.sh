#!/usr/bin/env bash
# The manual page and the bash completion against the program's own --help:
# every command the usage names and every option the help lists is in the
# manual; the completion offers the commands first, and for each command
# exactly the options the program takes there (an option it does not take
# is "Unknown option"), so a new or renamed option fails here until both
# say it. Every page's footer names the version --version prints.
#   help_in_manual.sh ELECTRON_TRACE MANUAL.1 COMPLETION [OTHER_PAGE.1...]
set -euo pipefail

tool=$1
manual=$2
completion=$3
shift 3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

version=$("$tool" --version)
for page in "$manual" "$@"; do
  grep -q "^\.TH .* \"electron-capacitor ${version#electron-trace }\"" "$page" ||
    fail "$page's footer does not name the version of '$version'"
done

# The manual as text: roff's escaped hyphens and font changes undone.
text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\(aq/'"'"'/g' "$manual")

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

[ "$failures" = 0 ] || exit 1
echo "manual and completion match --help"
