#!/usr/bin/env bash
# The optimised build (warnings as errors), the reference documentation
# (Doxygen, failing on any warning, so every public name must be documented)
# and every test of the build, the real window under Xvfb included.
set -euo pipefail
[ $# -eq 0 ] || { echo "10-default: takes no arguments (it has one configuration)" >&2; exit 2; }
cd "$(dirname "$0")/../.."
cmake --preset default -DVEMORA_WERROR=ON >/dev/null
cmake --build --preset default -j "$(nproc)"
cmake --build --preset default --target docs
ctest --preset default -j "$(nproc)"
