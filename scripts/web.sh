#!/usr/bin/env bash
# Builds the page in web/ with its WebAssembly module (build-web/, with
# cmake/toolchains/wasm32-wasi.cmake) and serves it on 127.0.0.1 with
# Python's http.server until stopped. Installs what it needs first.
#   bash scripts/web.sh [PORT]                  serve on PORT (default 8017)
#   bash scripts/web.sh --build-only [-DVAR=VALUE...]
#                                               build only, configured with the
#                                               extra CMake settings given
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=false
if [ "${1:-}" = --build-only ]; then
  build_only=true
  shift
fi
port=8017
if ! $build_only && [ $# -gt 0 ]; then
  port=$1
  shift
fi

bash scripts/install-deps.sh web
cmake -S . -B build-web --toolchain cmake/toolchains/wasm32-wasi.cmake -DCMAKE_BUILD_TYPE=Release \
  -DVEMORA_BUILD_APP=OFF -DVEMORA_BUILD_TOOLS=OFF -DVEMORA_BUILD_TESTS=OFF -DVEMORA_BUILD_BENCH=OFF \
  -DVEMORA_INSTALL=OFF --no-warn-unused-cli "$@" >/dev/null
cmake --build build-web -j "$(nproc)" --target vemora_web
site=$PWD/build-web/page
if $build_only; then
  echo "web: the page is in $site"
  exit 0
fi
echo "web: serving $site"
echo "web: open http://127.0.0.1:$port/ (Ctrl-C stops the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
