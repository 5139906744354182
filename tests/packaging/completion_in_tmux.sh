#!/usr/bin/env bash
# electron-trace's completion in a real interactive bash, as a user meets it:
# tmux runs the shell, the keys are typed, the screen is read. With a
# completion file, the shell sources it; with "installed", it starts
# bash-completion, which loads /usr/share/bash-completion/completions/
# electron-trace on demand (scripts/test-packages.sh). Skipped (77) without tmux.
#   completion_in_tmux.sh COMPLETION|installed
set -euo pipefail

command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
source_line="source '$(realpath "$1" 2>/dev/null || echo "$1")'"
if [ "$1" = installed ]; then
  [ -f /usr/share/bash-completion/bash_completion ] || { echo "no bash-completion: skipped"; exit 77; }
  source_line="source /usr/share/bash-completion/bash_completion"
fi
work=$(mktemp -d)
socket=$work/tmux
# kill-server returns before the shell and the server have gone; the server
# removes its socket last, so wait for that before removing the folder.
cleanup() {
  tmux -S "$socket" kill-server 2>/dev/null || true
  for _ in $(seq 50); do [ -e "$socket" ] || break; sleep 0.1; done
  rm -rf "$work" 2>/dev/null || { sleep 0.5; rm -rf "$work"; }
}
trap cleanup EXIT
mkdir "$work/files"
touch "$work/files/path.png"
printf '%s\n' "$source_line" "PS1='$ '" "unset HISTFILE" >"$work/bashrc"
tmux -S "$socket" new-session -d -x 160 -y 40 -c "$work/files" \
  "env -i HOME='$work' TERM=xterm PATH='$PATH' bash --rcfile '$work/bashrc' -i"
failures=0

screen() { tmux -S "$socket" capture-pane -p | sed '/^$/d'; }
settle() {  # until the screen stops changing
  local before
  for _ in $(seq 20); do
    before=$(screen); sleep 0.15; [ "$(screen)" = "$before" ] && return
  done
}

# What is typed, then Tab (twice where a list would show what is offered);
# the line it must become (after "$ ", trailing spaces aside) and a word no
# line of the screen may show.
cases=(
  "electron-trace --png=pa|1|electron-trace --png=path.png|"
  "electron-trace --png pa|1|electron-trace --png path.png|"
  "electron-trace cutoff --csv |2|electron-trace cutoff --csv|path.png"
  "electron-trace cutoff --png=|2|electron-trace cutoff --png=|path.png"
  "electron-trace cutoff --U 1:2:3 --svg pa|1|electron-trace cutoff --U 1:2:3 --svg path.png|"
  "electron-trace sw|1|electron-trace sweep|"
  "electron-trace --B |2|electron-trace --B|path.png"
  "electron-trace sweep --cs|2|electron-trace sweep --cs|--csv"
  "electron-trace cutoff --js|1|electron-trace cutoff --json|"
)
settle
for case in "${cases[@]}"; do
  IFS='|' read -r typed tabs line absent <<<"$case"
  tmux -S "$socket" send-keys -t 0 C-u
  tmux -S "$socket" send-keys -t 0 clear Enter
  settle
  tmux -S "$socket" send-keys -t 0 -l "$typed"
  for _ in $(seq "$tabs"); do tmux -S "$socket" send-keys -t 0 Tab; settle; done
  shown=$(screen | sed 's/ *$//')
  last=$(tail -n1 <<<"$shown")
  if [ "$last" != "\$ $line" ] || { [ -n "$absent" ] && grep -qF -- "$absent" <<<"$shown"; }; then
    echo "FAIL: '$typed' then Tab ($tabs) shows:" >&2
    sed 's/^/  | /' <<<"$shown" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ] || exit 1
echo "the completion in an interactive bash: every line as expected"
