#!/usr/bin/env bash
# Takes docs/vemora-window.png: the program's window on a private X server,
# with its caption and frame when a window manager (openbox) is installed.
# Needs a built default preset (build/bin/vemora), Xvfb, xdotool and
# ImageMagick's import.
#   bash scripts/screenshot.sh [OUT.png]
#   bash scripts/screenshot.sh windows [OUT.png]
# The second takes docs/windows-dialog.png: vemora.exe of the windows preset
# (build-windows/bin/vemora.exe) under Wine, which draws the dialog's caption
# and frame itself, as Windows does.
#   bash scripts/screenshot.sh web [OUT.png]
# takes docs/web-playground.png: the page of scripts/web.sh (build-web/page/)
# in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = web ]; then
  shift
  exec /usr/bin/python3 tests/web/screenshot.py --site build-web/page "$@"
fi
platform=linux
if [ "${1:-}" = windows ]; then
  platform=windows
  shift
  out=${1:-docs/windows-dialog.png}
  program=build-windows/bin/vemora.exe
  [ -f "$program" ] || { echo "screenshot: build the windows preset first" >&2; exit 1; }
else
  out=${1:-docs/vemora-window.png}
  program=build/bin/vemora
  [ -x "$program" ] || { echo "screenshot: build the default preset first" >&2; exit 1; }
fi

work=$(mktemp -d)
Xvfb -displayfd 5 -screen 0 1024x700x24 -nolisten tcp 5>"$work/display" 2>/dev/null &
pids=($!)
cleanup() {
  [ "$platform" = windows ] && wineserver -k 2>/dev/null
  kill "${pids[@]}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

frame=()
if [ "$platform" = windows ]; then
  # A prefix of its own in which Wine draws the window's frame itself
  # rather than leaving it to a window manager.
  export WINEPREFIX=$work/wineprefix WINEDEBUG=-all
  bash scripts/wine-prefix.sh
  for value in Decorated Managed; do
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v "$value" /d N /f >/dev/null 2>&1
  done
  wineserver -w
  wine "$program" &
elif command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
  frame=(-frame)
  sleep 1
  "$program" &
else
  "$program" &
fi
pids+=($!)
id=$(timeout 60 xdotool search --sync --onlyvisible --name '^Vemora$' | head -n1)
if [ "$platform" = windows ]; then
  # A click activates the window, so its caption is drawn active.
  sleep 1
  xdotool mousemove --window "$id" 100 40 click 1
fi
sleep 1  # let the window manager frame it and the first paint land
mkdir -p "$(dirname "$out")"
import "${frame[@]}" -window "$id" "$out"
xdotool windowfocus "$id" key Escape
echo "screenshot: $out"
