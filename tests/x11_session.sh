# The parts every window test shares, sourced by them: a private X display,
# waiting for the program to end, and closing its window each way a user
# can. The sourcing script defines fail, start_vemora (which sets vemora_pid
# and id), check_properties and check_pixels.

# Starts Xvfb on a display number of its own choosing (it writes the number
# to fd 5), sets DISPLAY and xvfb_pid. Fails when no display comes up.
start_private_display() {
  local dir=$1
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$dir/display" ]; then
    echo "Xvfb did not start"
    cat "$dir/xvfb.log"
    kill "$xvfb_pid" 2>/dev/null
    return 1
  fi
  DISPLAY=":$(head -n1 "$dir/display")"
  export DISPLAY
}

# Waits up to the given seconds for the program to end and sets status to
# its exit status, or to "still running" after killing it.
wait_exit() {
  local seconds=$1
  for _ in $(seq $((seconds * 20))); do
    kill -0 "$vemora_pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$vemora_pid" 2>/dev/null; then
    kill "$vemora_pid"
    wait "$vemora_pid" 2>/dev/null
    status="still running"
  else
    wait "$vemora_pid"
    status=$?
  fi
  vemora_pid=
}

# Focuses the window and types a key on the real (test) keyboard.
press() {
  xdotool windowfocus "$1" 2>/dev/null
  sleep 0.3
  xdotool key "$2"
}

# Starts the program once for each way of closing it (Esc, Enter, the close
# box through the given WM_DELETE_WINDOW helper); the first time it also
# checks the window's properties and pixels. Each way must end the program
# with status 0 within the given seconds, silent on stdout and with no
# window left. The program's output goes to DIR/vemora.out and .err.
close_each_way() {
  local dir=$1 close_window=$2 seconds=$3 way start
  for way in Escape Return close-box; do
    start=$SECONDS
    start_vemora
    if [ -z "$id" ]; then
      kill "$vemora_pid" 2>/dev/null
      wait "$vemora_pid" 2>/dev/null
      vemora_pid=
      fail "$way: no window appeared: $(cat "$dir/vemora.err")"
      continue
    fi
    if [ "$way" = Escape ]; then
      check_properties "$id"
      check_pixels "$id"
    fi
    case $way in
      close-box) "$close_window" "$id" ;;
      *) press "$id" "$way" ;;
    esac
    wait_exit "$seconds"
    [ "$status" = 0 ] || fail "$way: exit status $status: $(cat "$dir/vemora.err")"
    [ -z "$(xdotool search --onlyvisible --name '^Vemora$' 2>/dev/null)" ] || fail "$way: a window is left"
    [ -s "$dir/vemora.out" ] && fail "$way: wrote to stdout: $(cat "$dir/vemora.out")"
    echo "$way: ended with status $status ($((SECONDS - start)) s)"
  done
}
