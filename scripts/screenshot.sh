#!/usr/bin/env bash
# Takes docs/vemora-window.png: the program's window on a private X server,
# with its caption and frame when a window manager (openbox) is installed.
# Needs a built default preset (build/bin/vemora), Xvfb, xdotool and
# ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/vemora-window.png}
[ -x build/bin/vemora ] || { echo "screenshot: build the default preset first" >&2; exit 1; }

work=$(mktemp -d)
Xvfb -displayfd 5 -screen 0 1024x700x24 -nolisten tcp 5>"$work/display" 2>/dev/null &
pids=($!)
cleanup() { kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

frame=()
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
  frame=(-frame)
  sleep 1
fi
build/bin/vemora &
pids+=($!)
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vemora$' | head -n1)
sleep 1  # let the window manager frame it and the first paint land
mkdir -p "$(dirname "$out")"
import "${frame[@]}" -window "$id" "$out"
xdotool windowfocus "$id" key Escape
echo "screenshot: $out"
