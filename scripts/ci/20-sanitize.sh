#!/usr/bin/env bash
# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# float-cast-overflow included: no memory error, leak or undefined behaviour
# on any path the tests take.
set -euo pipefail
[ $# -eq 0 ] || { echo "20-sanitize: takes no arguments (it has one configuration)" >&2; exit 2; }
cd "$(dirname "$0")/../.."
cmake --preset sanitize -DVEMORA_WERROR=ON >/dev/null
cmake --build --preset sanitize -j "$(nproc)"
ctest --preset sanitize -j "$(nproc)"
