#!/usr/bin/env bash
# The real window on a private X server: caption, fixed size, dialog type,
# icon, the client area pixel for pixel against the showcase painted off
# screen, and each way of closing (Esc, Enter, the close box) ending the
# process with status 0 and no window left.
#   window_test.sh VEMORA SNAPSHOT_HELPER CLOSE_HELPER LATE_WAKEUP_HELPER WORK_DIR
set -uo pipefail

vemora=$1 snapshot=$2 close_window=$3 late_wakeup=$4 work=$5
skip=77
# In CI a missing tool is a broken install, not a reason to skip.
[ -n "${CI:-}" ] && skip=1

for tool in Xvfb xdotool xprop xwininfo import compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit $skip; }
done

rm -rf "$work" && mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

source "$(dirname "$0")/../x11_session.sh"
start_private_display "$work" || { echo "FAIL: no display"; exit 1; }
vemora_pid=
cleanup() {
  [ -n "$vemora_pid" ] && kill "$vemora_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
echo "display $DISPLAY"

# Starts the program and sets id to its window once the window is mapped.
start_vemora() {
  "$vemora" >"$work/vemora.out" 2>"$work/vemora.err" &
  vemora_pid=$!
  id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vemora$' | head -n1)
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

close_each_way "$work" "$close_window" 10

# A late wake-up's BadWindow must not end the program, whenever it is read:
# the close box above meets it only now and then.
if "$late_wakeup" >"$work/late_wakeup.out" 2>&1; then
  echo "late wake-ups: let pass while the window system is open and after it closes"
else
  fail "late wake-up: $(cat "$work/late_wakeup.out")"
fi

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
