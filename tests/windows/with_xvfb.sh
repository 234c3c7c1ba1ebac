#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb display, for Windows
# programs under Wine that open windows; exits with the command's status.
#   with_xvfb.sh COMMAND [ARG...]
set -uo pipefail
skip=77
[ -n "${CI:-}" ] && skip=1
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit $skip; }
work=$(mktemp -d)
source "$(dirname "$0")/../x11_session.sh"
start_private_display "$work" || exit 1
cleanup() {
  wineserver -k 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Wine's desktop process belongs to the display it was started on.
wineserver -k 2>/dev/null
"$@"
