#!/usr/bin/env bash
# Windows, cross-built with mingw-w64 and run under Wine: the 64-bit build of
# the windows preset with warnings as errors and all its tests (the golden
# check, the unit tests, the raster-against-GDI equivalence, and vemora.exe's
# window on a private Xvfb display among them), then a check that every
# program needs only DLLs Windows ships; the installer and the ZIP made from
# that build, the installer tested under Wine (tests/windows/installer_test.sh);
# the libraries built as DLLs, exporting nothing outside vemora::; programs
# built against the static and the DLL installation (the example, through
# CMake and pkg-config, and <vemora/vemora.h> before and after <windows.h>),
# each painting the reference picture under Wine; and a build-only 32-bit
# build (this machine cannot run 32-bit programs).
set -euo pipefail
[ $# -eq 0 ] || { echo "40-windows: takes no arguments (it has one configuration)" >&2; exit 2; }
cd "$(dirname "$0")/../.."
stage_start=$SECONDS
jobs=$(nproc)
export WINEDEBUG=-all
work=$(mktemp -d)
trap 'if [ -n "${WINEPREFIX:-}" ]; then wineserver -k 2>/dev/null || true; fi; rm -rf "$work"' EXIT
version=$(sed -n 's/^project(Vemora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
fail() { echo "FAILED: $*" >&2; exit 1; }
# A wineserver left to time out by itself can be exiting just as the next
# program connects ("recvmsg: Connection reset by peer"); a step that runs many
# short programs keeps one server up throughout and waits for it to go.
stop_wineserver() { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
source scripts/ci/showcase-reference.sh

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
stop_wineserver
[ "$status" -eq 0 ] || exit "$status"
echo "   ($((SECONDS - step)) s)"

echo "-- every program in build-windows/bin imports only DLLs Windows ships (no libstdc++, libgcc, libwinpthread)"
allowed=" kernel32.dll user32.dll gdi32.dll ole32.dll oleaut32.dll windowscodecs.dll msvcrt.dll"
allowed+=" comctl32.dll advapi32.dll shell32.dll comdlg32.dll uxtheme.dll shlwapi.dll ws2_32.dll "
imports_only_windows_dlls() {  # program or DLL...; Vemora's own DLLs are allowed too
  local bad=0 file dll dlls
  for file in "$@"; do
    mapfile -t dlls < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p' |
                        tr '[:upper:]' '[:lower:]' | sort -u)
    for dll in "${dlls[@]}"; do
      case $allowed in *" $dll "*) continue ;; esac
      case $dll in api-ms-win-* | libvemora-*.dll) continue ;; esac
      echo "   $file imports $dll, which Windows does not ship" >&2
      bad=1
    done
    echo "   $(basename "$file"): ${dlls[*]}"
  done
  return "$bad"
}
imports_only_windows_dlls build-windows/bin/*.exe

echo "-- the installer and the ZIP of the programs (cpack -G NSIS, ZIP), the installer under Wine"
step=$SECONDS
# Both strip the programs, which stamps them with the time; one time for
# both keeps them byte for byte the same (and the packages reproducible).
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)} \
  cpack -G "NSIS;ZIP" --config build-windows/CPackConfig.cmake -B "$work/packages" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
installer=$work/packages/vemora-$version-win64.exe
zip=$work/packages/vemora-$version-win64.zip
if [ ! -f "$installer" ] || [ ! -f "$zip" ]; then fail "cpack made $(ls "$work/packages")"; fi
echo "   $(basename "$installer"), $(basename "$zip")"
bash tests/windows/installer_test.sh "$installer" "$zip" "$WINEPREFIX" "$work/installer-test"
echo "   ($((SECONDS - step)) s)"

echo "-- the libraries as DLLs (build-windows-shared/): every export in vemora::, only DLLs Windows ships imported"
step=$SECONDS
cmake -S . -B build-windows-shared --toolchain cmake/toolchains/x86_64-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DVEMORA_WERROR=ON -DVEMORA_BUILD_APP=OFF \
  -DVEMORA_BUILD_TOOLS=OFF -DVEMORA_BUILD_TESTS=OFF -DVEMORA_BUILD_BENCH=OFF --no-warn-unused-cli >/dev/null
cmake --build build-windows-shared -j "$jobs" >build-windows-shared/build.log 2>&1 ||
  { tail -n 60 build-windows-shared/build.log; exit 1; }
cmake --install build-windows-shared --prefix "$work/dll" >/dev/null
cmake --install build-windows --prefix "$work/static" >/dev/null
for library in raster effects showcase; do
  for file in "$work/dll/bin/libvemora-$library.dll" "$work/dll/lib/libvemora-$library.dll.a" \
              "$work/static/lib/libvemora-$library.a"; do
    [ -f "$file" ] || fail "not installed: $file"
  done
done
bash scripts/ci/check-exports.sh "$work/exports.txt" "$work/dll"/bin/libvemora-*.dll
imports_only_windows_dlls "$work/dll"/bin/libvemora-*.dll
echo "   ($((SECONDS - step)) s)"

echo "-- against the static and the DLL installation: the example (CMake, pkg-config) and <vemora/vemora.h> before and after <windows.h>, under Wine"
step=$SECONDS
wineserver -p
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' build-windows/CMakeCache.txt)
[ -x "$cxx" ] || fail "no compiler in build-windows/CMakeCache.txt"
for kind in static dll; do
  prefix=$work/$kind
  consumers=(example/showcase_checksum.exe consumer/windows_vemora_first.exe consumer/windows_vemora_last.exe)
  # A cross build finds packages below its own root (/usr/x86_64-w64-mingw32):
  # Vemora_DIR names the installation's.
  for project in example consumer; do
    if [ "$project" = example ]; then sources=examples; else sources=tests/consumer; fi
    cmake -S "$sources" -B "$work/$kind-$project" --toolchain "$PWD/cmake/toolchains/x86_64-w64-mingw32.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DVemora_DIR="$prefix/lib/cmake/Vemora" >/dev/null
    cmake --build "$work/$kind-$project" -j "$jobs" >"$work/$kind-$project.log" 2>&1 ||
      { cat "$work/$kind-$project.log"; fail "$kind: $project does not build"; }
  done
  # From pkg-config as a mingw-w64 user would: linked statically to static
  # libraries; to DLLs with the compiler's runtime DLLs, which Wine then
  # finds beside the compiler.
  if [ "$kind" = static ]; then
    link=(-static)
    path=$(winepath -w "$prefix/bin")
  else
    link=()
    path="$(winepath -w "$prefix/bin");$(winepath -w "$(dirname "$("$cxx" -print-file-name=libstdc++-6.dll)")")"
    path+=";$(winepath -w "$(dirname "$("$cxx" -print-file-name=libwinpthread-1.dll)")")"
  fi
  # shellcheck disable=SC2046  # the flags are words
  "$cxx" -O2 examples/showcase_checksum.cpp "${link[@]}" \
    $(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --cflags --libs vemora) -o "$work/$kind-pkg-config.exe"
  consumers+=(pkg-config.exe)
  for program in "${consumers[@]}"; do
    file=$work/$kind-$program
    vemora_dlls=$(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: \(libvemora-.*\)/\1/p')
    if [ "$kind" = dll ]; then
      [ -n "$vemora_dlls" ] || fail "$kind: $program imports no Vemora DLL"
    else
      [ -z "$vemora_dlls" ] || fail "$kind: $program imports $vemora_dlls"
    fi
    expect_checksum "$(WINEPATH=$path wine "$file")" "$kind: $program"
  done
  echo "   $kind: ${#consumers[@]} programs, each the reference picture"
done
stop_wineserver
echo "   ($((SECONDS - step)) s)"

echo "-- 32-bit Windows (i686-w64-mingw32): build only, warnings as errors"
step=$SECONDS
cmake -S . -B build-windows-i686 --toolchain cmake/toolchains/i686-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVEMORA_WERROR=ON -DVEMORA_BUILD_TESTS=OFF -DVEMORA_BUILD_BENCH=OFF >/dev/null
cmake --build build-windows-i686 -j "$jobs" >build-windows-i686/build.log 2>&1 || { tail -n 60 build-windows-i686/build.log; exit 1; }
echo "   built: $(cd build-windows-i686/bin && echo *.exe)"
echo "   ($((SECONDS - step)) s)"

echo "windows: passed in $((SECONDS - stage_start)) s"
