#!/usr/bin/env bash
# The same pixels on every compiler and processor. In each configuration
# below the drawing libraries and the golden check alone are built (no
# program, renderer or benchmarks) and every case of the golden table
# (tests/golden/golden_table.txt) must match exactly: the showcase, seeded
# calls of every routine and the colour arithmetic. Cross builds use the
# project's toolchain files and run under qemu, Wine or Node. A configuration
# that differs fails the stage; its differing cases are then explained by a
# native configuration that matches the table: the case and its first
# differing pixel, operation or value.
#
# Each configuration also paints every picture in bands on 2 and 7 threads
# (PaintInBands), which must give the same pixels; not under qemu-i386,
# which cannot run threads (see tests/golden/CMakeLists.txt).
#
# The WebAssembly configuration runs the kernels' tests as well, whose
# SIMD128 level no other configuration has: every kernel against the
# portable code on awkward inputs.
#
# Flags are the user's CMAKE_CXX_FLAGS on top of the project's own; the cross
# builds add flags that would change results if the project's exact-maths
# options did not take precedence.
#   bash scripts/ci/50-portability.sh [NAME...]    only the named configurations
set -euo pipefail
cd "$(dirname "$0")/../.."
root=build-portability
jobs=$(nproc)

#        name            compiler  toolchain file                           CMAKE_CXX_FLAGS
configs=("gcc-O0         gcc       -                                        -O0"
         "gcc-O3-native  gcc       -                                        -O3 -march=native"
         "clang-O0       clang     -                                        -O0"
         "clang-O3-native clang    -                                        -O3 -march=native"
         "i686-linux     -         cmake/toolchains/i686-linux-gnu.cmake    -O3 -mfpmath=387"
         "aarch64-linux  -         cmake/toolchains/aarch64-linux-gnu.cmake -O3 -ffp-contract=fast"
         "x86_64-windows -         cmake/toolchains/x86_64-w64-mingw32.cmake -O2"
         "wasm32-wasi    -         cmake/toolchains/wasm32-wasi.cmake       -O3 -ffast-math")

describe() {
  case $1 in
    *-linux) echo "$1: cross build with g++, run under qemu" ;;
    *-windows) echo "$1: cross build with mingw-w64 g++, run under Wine" ;;
    wasm32-*) echo "$1: cross build with clang for WebAssembly, run under Node's WASI" ;;
    *) echo "$1: native build" ;;
  esac
}

if [ $# -gt 0 ]; then
  chosen=()
  for want in "$@"; do
    found=
    for config in "${configs[@]}"; do
      [ "${config%% *}" = "$want" ] && { chosen+=("$config"); found=1; }
    done
    if [ -z "$found" ]; then
      echo "portability: no configuration is named '$want'; the configurations are:" >&2
      for config in "${configs[@]}"; do echo "  ${config%% *}" >&2; done
      exit 2
    fi
  done
  configs=("${chosen[@]}")
fi
rm -rf "$root"
mkdir -p "$root"

failed=() reference=""
for config in "${configs[@]}"; do
  read -r name compiler toolchain flags <<<"$config"
  dir=$root/$name
  start=$SECONDS
  echo "-- $(describe "$name"), CMAKE_CXX_FLAGS '$flags': every golden case must match"
  args=(-S . -B "$dir" -DCMAKE_BUILD_TYPE= "-DCMAKE_CXX_FLAGS=$flags"
        -DVEMORA_BUILD_APP=OFF -DVEMORA_BUILD_TOOLS=OFF -DVEMORA_BUILD_BENCH=OFF
        -DVEMORA_BUILD_TESTS=ON -DVEMORA_INSTALL=OFF -DVEMORA_WERROR=ON
        "-DVEMORA_GOLDEN_CONFIG=$name, $flags")
  [ "$toolchain" != - ] && args+=("-DCMAKE_TOOLCHAIN_FILE=$PWD/$toolchain")
  case $compiler in
    gcc) export CC=gcc CXX=g++ ;;
    clang) export CC=clang CXX=clang++ ;;
    *) unset CC CXX ;;
  esac
  targets=(vemora_golden) tests='^golden(\.[a-z0-9]+|_threads_[0-9]+)?$'
  if [[ $name == wasm32-* ]]; then
    targets+=(vemora_unit_tests)
    tests+='|^(Kernels|RecolourForms)\.'
  fi
  cmake "${args[@]}" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
  cmake --build "$dir" -j "$jobs" --target "${targets[@]}" >"$dir.build.log" 2>&1 || { cat "$dir.build.log"; exit 1; }
  if ctest --test-dir "$dir" -R "$tests" -V >"$dir.test.log" 2>&1; then
    grep -o 'golden \[.*' "$dir.test.log"
    grep -oE '(Kernels|RecolourForms)\.[A-Za-z]+ \.+ +Passed' "$dir.test.log" || true
    [ -z "$reference" ] && [ "$toolchain" = - ] && reference=$name
  else
    grep -o 'golden \[.*' "$dir.test.log" || tail -n 30 "$dir.test.log"
    sed -n '/tests FAILED:/,$p' "$dir.test.log"
    failed+=("$name")
  fi
  [ -d "$dir/wineprefix" ] && WINEPREFIX=$PWD/$dir/wineprefix wineserver -k 2>/dev/null || true
  echo "   ($((SECONDS - start)) s)"
done

echo "-- a target that evaluates doubles with excess precision is refused at configure time"
# A compiler that keeps x87 maths whatever it is asked: the last -mfpmath wins.
wrapper=$PWD/$root/x87-g++
printf '#!/bin/sh\nexec i686-linux-gnu-g++ "$@" -mfpmath=387\n' >"$wrapper"
chmod +x "$wrapper"
if cmake -S . -B "$root/x87" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/i686-linux-gnu.cmake" \
     -DCMAKE_CXX_COMPILER="$wrapper" -DVEMORA_BUILD_APP=OFF -DVEMORA_BUILD_TOOLS=OFF \
     -DVEMORA_BUILD_BENCH=OFF -DVEMORA_BUILD_TESTS=OFF >"$root/x87.configure.log" 2>&1; then
  echo "portability: configuring for x87 maths succeeded; it must fail" >&2
  exit 1
fi
grep -q 'evaluates doubles with excess precision' "$root/x87.configure.log" || {
  cat "$root/x87.configure.log"; echo "portability: x87 configure failed without the message" >&2; exit 1; }
grep -o 'Vemora: this target evaluates doubles.*' "$root/x87.configure.log" | head -n 1

if [ ${#failed[@]} -gt 0 ]; then
  if [ -n "$reference" ]; then
    for name in "${failed[@]}"; do
      echo "-- $name against $reference, which matches the table:"
      "$root/$reference/bin/vemora_golden" --config "$reference" \
        --explain "$root/$name/tests/golden/golden-differing" --as "$name"
    done
  else
    echo "portability: no native configuration matches the table: the results changed everywhere." >&2
    echo "  If the change is intended, regenerate the table (README: Exactness) and say why in the commit." >&2
  fi
  echo "portability: FAILED in ${failed[*]}" >&2
  exit 1
fi
echo "portability: all ${#configs[@]} configurations match the golden table"
