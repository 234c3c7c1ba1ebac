#!/usr/bin/env bash
# Start-up time of the program: from its exec to its window on the screen
# with the first paint shown, RUNS times (20 unless given), after one run
# that is not counted (it brings the program's files into the page cache).
# Prints the minimum, median and maximum in milliseconds, and the same of
# the processor time the program had used by then, which a busy machine
# does not inflate.
#   bench/startup.sh [RUNS] [BUILD_DIR]        BUILD_DIR: build unless given
# On the display DISPLAY names; without one, on a private Xvfb. Needs the
# build's vemora and vemora_startup_probe.
set -euo pipefail

runs=${1:-20}
build=${2:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
case $build in /*) ;; *) build=$root/$build ;; esac
vemora=$build/bin/vemora
probe=$build/bin/vemora_startup_probe
for program in "$vemora" "$probe"; do
  [ -x "$program" ] || { echo "startup.sh: $program is not built" >&2; exit 1; }
done
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "startup.sh: RUNS must be a positive number" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "startup.sh: no DISPLAY and no Xvfb" >&2; exit 1; }
  # Xvfb picks a free display number and writes it to fd 5. Without
  # -noreset it would start itself afresh (keymap compiler included) each
  # time a run's last client leaves, busy while the next run starts.
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "startup.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
fi

"$probe" "$vemora" >/dev/null
for _ in $(seq "$runs"); do
  "$probe" "$vemora" >>"$work/times"
done

# min, median (the mean of the middle two for an even count) and max of a
# column of numbers.
summary() {
  sort -n | awk '{ v[NR] = $1 }
    END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "min %.1f  median %.1f  max %.1f ms\n", v[1], m, v[NR] }'
}
echo "vemora start-up on $DISPLAY, $runs runs"
printf '  exec to first paint shown:  %s' "$(cut -d' ' -f1 "$work/times" | summary)"
echo
printf '  processor time by then:     %s' "$(cut -d' ' -f2 "$work/times" | summary)"
echo
