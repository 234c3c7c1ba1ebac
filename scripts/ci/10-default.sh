#!/usr/bin/env bash
# The optimised build (warnings as errors) and every test of it, the real
# window under Xvfb included.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset default -DVEMORA_WERROR=ON >/dev/null
cmake --build --preset default -j "$(nproc)"
ctest --preset default -j "$(nproc)"
