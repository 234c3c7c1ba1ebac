#!/usr/bin/env bash
# vemora.exe under Wine on a private X server: a window captioned "Vemora"
# appears, its client area equals, pixel for pixel, the showcase painted off
# screen at the window's size, and each way of closing it (Esc, Enter, the
# close box) ends the process with status 0 and leaves no window.
#   window_test.sh VEMORA_EXE RENDERER WORK_DIR
# RENDERER paints the reference: vemora-render.exe (run under Wine) or a
# vemora-render built for this machine. WINEPREFIX names the Wine prefix to
# use (made on first use); WINEDEBUG=-all keeps Wine quiet.
set -uo pipefail

vemora=$1 renderer=$2 work=$3
skip=77
# In CI a missing tool is a broken install, not a reason to skip.
[ -n "${CI:-}" ] && skip=1

for tool in wine wineserver Xvfb xdotool xprop xwininfo import compare convert c++; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit $skip; }
done
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$work/wineprefix}
export WINEDLLOVERRIDES="mscoree,mshtml="  # no .NET or Gecko installers in a fresh prefix

rm -rf "$work/run" && mkdir -p "$work/run"
run=$work/run
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The close box of a window manager: WM_DELETE_WINDOW, sent by a small
# helper built for this machine (xdotool here has no command for it).
c++ -O1 -o "$run/x11_close" "$(dirname "$0")/../app/x11_close_window.cpp" -lX11 ||
  { echo "FAIL: cannot build the close helper"; exit 1; }

source "$(dirname "$0")/../x11_session.sh"
start_private_display "$run" || { echo "FAIL: no display"; exit 1; }
vemora_pid=
cleanup() {
  [ -n "$vemora_pid" ] && kill "$vemora_pid" 2>/dev/null
  wineserver -k 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
echo "display $DISPLAY, Wine prefix $WINEPREFIX"

# Wine's desktop process belongs to the display it was started on: a
# server left from runs without this display goes first.
start=$SECONDS
wineserver -k 2>/dev/null
bash "$(dirname "$0")/../../scripts/wine-prefix.sh" >"$run/wineboot.log" 2>&1 ||
  { echo "FAIL: cannot make the Wine prefix: $(cat "$run/wineboot.log")"; exit 1; }
echo "Wine prefix ready ($((SECONDS - start)) s)"

# Starts the program and sets id to its window once the window is mapped.
start_vemora() {
  wine "$vemora" >"$run/vemora.out" 2>"$run/vemora.err" &
  vemora_pid=$!
  id=$(timeout 120 xdotool search --sync --onlyvisible --name '^Vemora$' | head -n1)
}

# Paints the reference: the showcase on a canvas of the given size cleared
# to the given colour.
render() {
  local size=$1 background=$2 out=$3
  if [[ $renderer == *.exe ]]; then
    wine "$renderer" showcase --size "$size" --background "$background" -o "$(winepath -w "$out")"
  else
    "$renderer" showcase --size "$size" --background "$background" -o "$out"
  fi
}

# The client area on screen against the showcase painted off screen at the
# window's size. Without a window manager Wine's X window is the client
# area alone. The background is the platform's face colour, whatever it is:
# it is read in the gap after the first column, above the swatches. The
# first paint may still be on its way: try for a while.
check_pixels() {
  local id=$1 width height
  read -r width height < <(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  echo "client area $width by $height"
  # Windows's own dialog-unit conversion of the template, with the template
  # font's metrics.
  [ "${width}x${height}" = 831x536 ] || fail "client area ${width}x${height}, not 831x536"
  local differing=unknown background=
  for _ in $(seq 50); do
    import -window "$id" "png:$run/screen.png" 2>>"$run/import.log"
    local rgb
    rgb=$(convert "$run/screen.png" -format '%[fx:int(255*p{205,50}.r)] %[fx:int(255*p{205,50}.g)] %[fx:int(255*p{205,50}.b)]' info: 2>/dev/null)
    if [ -n "$rgb" ]; then
      read -r r g b <<<"$rgb"
      local colour
      colour=$(printf '0x%02X%02X%02X' "$b" "$g" "$r")
      if [ "$colour" != "$background" ]; then
        background=$colour
        render "${width}x${height}" "$background" "$run/expected.png" >"$run/render.log" 2>&1 ||
          { fail "renderer: $(cat "$run/render.log")"; return; }
      fi
      differing=$(compare -metric AE "$run/screen.png" "$run/expected.png" "$run/diff.png" 2>&1)
      [ "$differing" = "0" ] && break
    fi
    sleep 0.2
  done
  if [ "$differing" = "0" ]; then
    echo "pixels checked: $width by $height identical, background $background"
  else
    fail "client area differs from the off-screen showcase in $differing pixels (see $run/diff.png)"
  fi
}

# The caption, and the application icon the dialog sets on itself, which
# Wine hands to the X server at each size it has.
check_properties() {
  local id=$1
  xprop -id "$id" WM_NAME | grep -qx 'WM_NAME(STRING) = "Vemora"' || fail "caption: $(xprop -id "$id" WM_NAME)"
  xprop -id "$id" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "no 32 by 32 icon"
  echo "properties checked"
}

close_each_way "$run" "$run/x11_close" 20

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "window test passed"
