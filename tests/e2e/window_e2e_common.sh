# Sourced by the window's end-to-end scripts, on Linux and under Wine: a
# scratch folder and the programs started, all gone at exit (each script
# sets its own trap and its own fail); an X server of its own; waiting for
# what the screen shows; and Close ending the program.

work=$(mktemp -d)
pids=()
cleanup() {  # the programs first, then their server
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}

start_xvfb() {  # SCREEN NAME: an Xvfb with SCREEN (1024x768x24), a display the server picks, exported
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/$2" 2>"$work/$2.log" &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$work/$2" ] && break; sleep 0.1; done
  [ -s "$work/$2" ] || fail "Xvfb did not start: $(cat "$work/$2.log")"
  DISPLAY=":$(head -n1 "$work/$2")"
  export DISPLAY
}

eventually() {  # COMMAND ARGS...: true within about ten seconds
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}

click() { xdotool mousemove $((wx + $1)) $((wy + $2)) click 1; }  # X Y in the client area
ended() { ! kill -0 "$app_pid" 2>/dev/null; }

close_ends_the_program() {  # Close at its place in the design: the program ends with status 0
  click 136 436
  eventually ended || fail "the program is still running after Close"
  local status=0
  wait "$app_pid" || status=$?
  [ "$status" = 0 ] || fail "the program ended with status $status after Close: $(cat "$work/app.log")"
}
