#!/usr/bin/env bash
# The page in a real browser. The page and its WebAssembly module are built
# as scripts/web.sh builds them, with warnings as errors, and the native
# vemora-render beside them (build/, the default preset); then
# tests/web/page_test.py serves the page on 127.0.0.1 and drives Debian's
# headless Chromium through chromedriver: no console error and no request
# beyond the page's own files; the showcase canvas equal to
# docs/showcase.png; scripts (every routine, extreme and inverted arguments,
# update rectangles), the downloaded PNG, the trace and every gallery entry
# equal to what vemora-render writes; a bad line or setting shown and the
# previous picture kept; the magnifier; painting with the network off.
set -euo pipefail
[ $# -eq 0 ] || { echo "70-web: takes no arguments (it has one configuration)" >&2; exit 2; }
cd "$(dirname "$0")/../.."
stage_start=$SECONDS
jobs=$(nproc)

echo "-- the page and its WebAssembly module (build-web/page/), warnings as errors"
step=$SECONDS
mkdir -p build-web
bash scripts/web.sh --build-only -DVEMORA_WERROR=ON >build-web/build.log 2>&1 ||
  { tail -n 60 build-web/build.log; exit 1; }
echo "   ($((SECONDS - step)) s)"

echo "-- the native vemora-render to compare with (build/, the default preset)"
step=$SECONDS
[ -f build/CMakeCache.txt ] || cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target vemora-render >/dev/null
echo "   ($((SECONDS - step)) s)"

echo "-- the page in headless Chromium"
step=$SECONDS
/usr/bin/python3 tests/web/page_test.py --site build-web/page --renderer build/bin/vemora-render -v
echo "   ($((SECONDS - step)) s)"

echo "web: passed in $((SECONDS - stage_start)) s"
