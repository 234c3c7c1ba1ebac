#!/usr/bin/env bash
# The real window on a private X server: caption, fixed size, dialog type,
# icon, the client area pixel for pixel against the showcase painted off
# screen, and each way of closing (Esc, Enter, the close box) ending the
# process with status 0 and no window left.
#   window_test.sh VEMORA SNAPSHOT_HELPER CLOSE_HELPER WORK_DIR
set -uo pipefail

vemora=$1 snapshot=$2 close_window=$3 work=$4
skip=77
# In CI a missing tool is a broken install, not a reason to skip.
[ -n "${CI:-}" ] && skip=1

for tool in Xvfb xdotool xprop xwininfo import compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit $skip; }
done

rm -rf "$work" && mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A private display: Xvfb picks a free number and writes it to fd 5.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
vemora_pid=
cleanup() {
  [ -n "$vemora_pid" ] && kill "$vemora_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
echo "display $DISPLAY"

# Starts the program and sets id to its window once the window is mapped.
start_vemora() {
  "$vemora" >"$work/vemora.out" 2>"$work/vemora.err" &
  vemora_pid=$!
  id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vemora$' | head -n1)
}

# Waits up to 10 s for the program to end and sets status to its exit status.
wait_exit() {
  for _ in $(seq 200); do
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

check_properties() {
  local id=$1 width height
  xprop -id "$id" WM_NAME | grep -qx 'WM_NAME(STRING) = "Vemora"' || fail "caption: $(xprop -id "$id" WM_NAME)"
  xprop -id "$id" _NET_WM_NAME | grep -q '= "Vemora"$' || fail "_NET_WM_NAME: $(xprop -id "$id" _NET_WM_NAME)"
  xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q '_NET_WM_WINDOW_TYPE_DIALOG' ||
    fail "window type: $(xprop -id "$id" _NET_WM_WINDOW_TYPE)"
  xprop -id "$id" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "no 32 by 32 icon"

  read -r width height < <("$snapshot" size 96)
  local geometry
  geometry=$(xwininfo -id "$id")
  grep -q "Width: $width\$" <<<"$geometry" && grep -q "Height: $height\$" <<<"$geometry" ||
    fail "client size is not $width by $height: $(grep -E 'Width|Height' <<<"$geometry" | tr -s ' \n' ' ')"
  local hints
  hints=$(xprop -id "$id" WM_NORMAL_HINTS)
  grep -q "minimum size: $width by $height" <<<"$hints" && grep -q "maximum size: $width by $height" <<<"$hints" ||
    fail "the window can be resized: $hints"
  echo "properties checked: $width by $height"
}

# The client area on screen against the showcase painted off screen at the
# window's size. The first paint may still be on its way: try for a while.
check_pixels() {
  local id=$1 width height
  read -r width height < <(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  "$snapshot" paint "$width" "$height" "$work/expected.ppm" || { fail "snapshot helper"; return; }
  local differing=unknown
  for _ in $(seq 50); do
    import -window "$id" "ppm:$work/screen.ppm" 2>>"$work/import.log"
    differing=$(compare -metric AE "$work/screen.ppm" "$work/expected.ppm" "$work/diff.png" 2>&1)
    [ "$differing" = "0" ] && break
    sleep 0.1
  done
  if [ "$differing" = "0" ]; then
    echo "pixels checked: $width by $height identical"
  else
    fail "client area differs from the off-screen showcase in $differing pixels (see $work/diff.png)"
  fi
}

# Focuses the window and types a key on the real (test) keyboard.
press() {
  xdotool windowfocus "$1" 2>/dev/null
  sleep 0.2
  xdotool key "$2"
}

for way in Escape Return close-box; do
  start_vemora
  if [ -z "$id" ]; then
    kill "$vemora_pid" 2>/dev/null
    wait "$vemora_pid" 2>/dev/null
    vemora_pid=
    fail "$way: no window appeared: $(cat "$work/vemora.err")"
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
  wait_exit
  [ "$status" = 0 ] || fail "$way: exit status $status: $(cat "$work/vemora.err")"
  [ -z "$(xdotool search --name '^Vemora$' 2>/dev/null)" ] || fail "$way: a window is left"
  [ -s "$work/vemora.out" ] && fail "$way: wrote to stdout: $(cat "$work/vemora.out")"
  echo "$way: ended with status $status"
done

# Without a display, named or reachable, the program says so in one line
# and fails.
for display in none ":$((${DISPLAY#:} + 1000))"; do
  if [ "$display" = none ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY "$vemora" >"$work/nodisplay.out" 2>"$work/nodisplay.err"
  else
    env -u WAYLAND_DISPLAY DISPLAY="$display" "$vemora" >"$work/nodisplay.out" 2>"$work/nodisplay.err"
  fi
  status=$?
  lines=$(wc -l <"$work/nodisplay.err")
  [ "$status" -ne 0 ] && [ "$lines" -eq 1 ] ||
    fail "display $display: status $status, $lines lines: $(cat "$work/nodisplay.err")"
  echo "display $display: $(cat "$work/nodisplay.err")"
done

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "window test passed"
