#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb display, for Windows
# programs under Wine that open windows; exits with the command's status.
#   with_xvfb.sh COMMAND [ARG...]
set -uo pipefail
skip=77
[ -n "${CI:-}" ] && skip=1
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit $skip; }
work=$(mktemp -d)
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
cleanup() {
  wineserver -k 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
# Wine's desktop process belongs to the display it was started on.
wineserver -k 2>/dev/null
"$@"
