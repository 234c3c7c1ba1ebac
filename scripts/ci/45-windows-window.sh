#!/usr/bin/env bash
# vemora.exe, the Windows program, under Wine on a private Xvfb display
# (tests/windows/window_test.sh, the test app.window of a Windows build): a
# window captioned "Vemora" appears with its icon, its client area equals the
# showcase painted off screen at the window's size, pixel for pixel, and Esc,
# Enter and the close box each end the program with status 0. The reference
# picture is painted by vemora-render.exe where the Windows build has it,
# otherwise by a vemora-render built for this machine. Then the program's
# dialog in a test program (app.dialog_paint), read back from the window
# after whole and partial paints.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=build-windows-window
jobs=$(nproc)

cmake -S . -B "$dir/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEMORA_BUILD_APP=OFF \
  -DVEMORA_BUILD_TESTS=OFF -DVEMORA_BUILD_BENCH=OFF -DVEMORA_INSTALL=OFF -DVEMORA_WERROR=ON >/dev/null
cmake --build "$dir/host" -j "$jobs" --target vemora-render >/dev/null

cmake -S . -B "$dir/windows" --toolchain cmake/toolchains/x86_64-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEMORA_BUILD_TOOLS=OFF -DVEMORA_BUILD_BENCH=OFF \
  -DVEMORA_INSTALL=OFF -DVEMORA_WERROR=ON "-DVEMORA_HOST_RENDERER=$PWD/$dir/host/bin/vemora-render" >/dev/null
cmake --build "$dir/windows" -j "$jobs" --target vemora vemora_dialog_paint_tests >/dev/null

# Only what Windows itself ships.
imports=$(x86_64-w64-mingw32-objdump -p "$dir/windows/bin/vemora.exe" | awk '/DLL Name:/ {print $3}' | sort | tr '\n' ' ')
echo "vemora.exe imports: $imports"
for dll in $imports; do
  case ${dll^^} in
    KERNEL32.DLL | USER32.DLL | GDI32.DLL | COMCTL32.DLL | MSVCRT.DLL) ;;
    *) echo "vemora.exe needs $dll, which Windows does not ship"; exit 1 ;;
  esac
done

start=$SECONDS
status=0
ctest --test-dir "$dir/windows" -R '^app\.(window|dialog_paint)$' --output-on-failure >"$dir/window-test.log" 2>&1 || status=$?
grep -E '^(Wine prefix|client area|properties|pixels|Escape|Return|close-box|FAIL|window test|\[ +(OK|FAILED) +\])' \
  "$dir/windows/Testing/Temporary/LastTest.log" || cat "$dir/window-test.log"
echo "window tests: $((SECONDS - start)) s"
exit "$status"
