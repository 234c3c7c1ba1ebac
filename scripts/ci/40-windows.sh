#!/usr/bin/env bash
# Windows, cross-built with mingw-w64 and run under Wine: the 64-bit build of
# the windows preset with warnings as errors and all its tests (the golden
# check, the unit tests, the raster-against-GDI equivalence, and vemora.exe's
# window on a private Xvfb display among them),
# then a check that every program needs only DLLs Windows ships, then a
# build-only 32-bit build (this machine cannot run 32-bit programs).
set -euo pipefail
[ $# -eq 0 ] || { echo "40-windows: takes no arguments (it has one configuration)" >&2; exit 2; }
cd "$(dirname "$0")/../.."
stage_start=$SECONDS
jobs=$(nproc)
export WINEDEBUG=-all

echo "-- 64-bit Windows: configure and build the windows preset (build-windows/), warnings as errors"
step=$SECONDS
cmake --preset windows -DVEMORA_WERROR=ON >/dev/null
cmake --build --preset windows -j "$jobs" >build-windows/build.log 2>&1 || { tail -n 60 build-windows/build.log; exit 1; }
echo "   ($((SECONDS - step)) s)"

echo "-- the Wine prefix of the build (build-windows/wineprefix), made once before the tests run in parallel"
step=$SECONDS
export WINEPREFIX=$PWD/build-windows/wineprefix
bash scripts/wine-prefix.sh
echo "   ($((SECONDS - step)) s)"

echo "-- every test of the 64-bit build under Wine"
step=$SECONDS
status=0
ctest --preset windows -j "$jobs" || status=$?
wineserver -k 2>/dev/null || true
[ "$status" -eq 0 ] || exit "$status"
echo "   ($((SECONDS - step)) s)"

echo "-- every program in build-windows/bin imports only DLLs Windows ships (no libstdc++, libgcc, libwinpthread)"
allowed=" kernel32.dll user32.dll gdi32.dll ole32.dll oleaut32.dll windowscodecs.dll msvcrt.dll"
allowed+=" comctl32.dll advapi32.dll shell32.dll comdlg32.dll uxtheme.dll shlwapi.dll ws2_32.dll "
bad=0
for exe in build-windows/bin/*.exe; do
  mapfile -t dlls < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' |
                      tr '[:upper:]' '[:lower:]' | sort -u)
  for dll in "${dlls[@]}"; do
    case $allowed in *" $dll "*) continue ;; esac
    case $dll in api-ms-win-*) continue ;; esac
    echo "   $exe imports $dll, which Windows does not ship" >&2
    bad=1
  done
  echo "   $(basename "$exe"): ${dlls[*]}"
done
[ "$bad" -eq 0 ] || exit 1

echo "-- 32-bit Windows (i686-w64-mingw32): build only, warnings as errors"
step=$SECONDS
cmake -S . -B build-windows-i686 --toolchain cmake/toolchains/i686-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVEMORA_WERROR=ON -DVEMORA_BUILD_TESTS=OFF -DVEMORA_BUILD_BENCH=OFF >/dev/null
cmake --build build-windows-i686 -j "$jobs" >build-windows-i686/build.log 2>&1 || { tail -n 60 build-windows-i686/build.log; exit 1; }
echo "   built: $(cd build-windows-i686/bin && echo *.exe)"
echo "   ($((SECONDS - step)) s)"

echo "windows: passed in $((SECONDS - stage_start)) s"
