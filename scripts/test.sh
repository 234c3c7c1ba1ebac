#!/usr/bin/env bash
# Builds Vemora and runs every test stage in scripts/ci/, in order: the
# optimised build and its tests, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the stages after them. Each stage says what
# it checks. A stage can be run on its own: bash scripts/ci/NN-name.sh
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t lists < <(ls scripts/deps/*.list | xargs -n1 basename | sed 's/\.list$//')
bash scripts/install-deps.sh "${lists[@]}"

for stage in scripts/ci/[0-9][0-9]-*.sh; do
  echo "== $(basename "$stage" .sh)"
  start=$SECONDS
  bash "$stage"
  echo "== $(basename "$stage" .sh): passed in $((SECONDS - start)) s"
done
