#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (VEMORA_FUZZ=ON, in build-fuzz/) and
# runs each for the given number of seconds, one process each, one after the
# other:
#   bash scripts/fuzz.sh SECONDS [TARGET...]     targets: fuzz_script fuzz_options fuzz_held
# Every target starts from its seed corpus in tests/fuzz/corpus/TARGET/ plus
# what earlier runs kept in build-fuzz/corpus/TARGET/, where new inputs go.
# An input that crashes, trips a sanitizer, exhausts memory or runs longer
# than one second is written to build-fuzz/artifacts/TARGET/ and fails the
# run; reproduce it with build-fuzz/bin/TARGET FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_script fuzz_options fuzz_held)
for target in "${targets[@]}"; do
  case $target in
    fuzz_script | fuzz_options | fuzz_held) ;;
    *) echo "fuzz: no target is named '$target'; the targets are fuzz_script, fuzz_options, fuzz_held" >&2
       exit 2 ;;
  esac
done

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEMORA_FUZZ=ON \
  -DVEMORA_BUILD_APP=OFF -DVEMORA_BUILD_TESTS=OFF -DVEMORA_BUILD_BENCH=OFF -DVEMORA_INSTALL=OFF \
  -DVEMORA_WERROR=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target artifacts=build-fuzz/artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  echo "fuzz: $target for ${seconds} s: no crash, no sanitizer report, no input over 1 s"
  log=build-fuzz/$target.log
  if ! build-fuzz/bin/"$target" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "tests/fuzz/corpus/$target" \
      >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $target FAILED; the input is in $artifacts/, the whole log in $log" >&2
    exit 1
  fi
  # The last status line: executions, coverage (cov: edges, ft: features), corpus.
  grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|slowest_unit_time_sec|peak_rss_mb)' "$log" || true
done
