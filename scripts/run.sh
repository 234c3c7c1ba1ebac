#!/usr/bin/env bash
# Installs what Vemora needs, builds the default preset and runs the program.
# Without a display it says so and renders the showcase to a PNG instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

render_instead() {
  local out=${VEMORA_PNG:-$PWD/build/vemora-showcase.png}
  echo "run: $1; rendering the showcase to $out instead"
  build/bin/vemora-render showcase -o "$out"
  echo "run: the showcase is in $out"
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  render_instead "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"
  exit 0
fi
status=0
build/bin/vemora || status=$?
if [ "$status" -ne 0 ]; then
  # The program has said in one line why the window could not open.
  render_instead "the window could not open (status $status)"
fi
