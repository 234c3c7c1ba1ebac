#!/usr/bin/env bash
# The Windows installer under Wine, in a copy of a Wine prefix: a 64-bit
# program; a silent install (/S, /D=) puts the ZIP's files in the folder
# asked for, with an uninstaller, a Start-menu shortcut whose target is the
# installed vemora.exe and an uninstall registry entry; the installed
# vemora-render.exe paints docs/showcase.png; a silent uninstall leaves no
# file, folder, shortcut or registry key behind (once Wine restarts, for the
# copy of the uninstaller that ran from %TEMP%).
#   installer_test.sh INSTALLER.exe PROGRAMS.zip WINE_PREFIX WORK_DIR
# Run from the source tree; needs wine, lnkinfo, unzip and ImageMagick.
set -euo pipefail
installer=$1 zip=$2 base_prefix=$3 work=$4
fail() { echo "FAILED: $*" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work"
export WINEDEBUG=-all WINEPREFIX=$work/wineprefix
cp -a "$base_prefix" "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true' EXIT

x86_64-w64-mingw32-objdump -f "$installer" | grep -q 'file format pei-x86-64' ||
  fail "the installer is not a 64-bit program"

# Everything under C:\ and every registry key, before and after.
drive_c=$WINEPREFIX/drive_c
snapshot() {  # name
  wineserver -w
  (cd "$drive_c" && find . -mindepth 1 | sort) >"$work/$1.files"
  # Registry key lines of the hives, without their time stamps.
  cat "$WINEPREFIX"/{system,user}.reg | sed -n 's/^\(\[[^]]*\]\).*/\1/p' | sort >"$work/$1.keys"
}
snapshot before

folder='C:\Vemora'
unix_folder=$drive_c/Vemora
[ ! -e "$unix_folder" ] || fail "$folder exists before installing"
wine "$installer" /S "/D=$folder"
wineserver -w

# The ZIP's files (below its top folder), installed byte for byte, and the
# uninstaller beside them.
mapfile -t zipped < <(unzip -Z1 "$zip" | grep -v '/$' | sed 's|^[^/]*/||' | sort)
mapfile -t installed < <(cd "$unix_folder" && find . -type f | sed 's|^\./||' | sort)
[ "${#zipped[@]}" -gt 0 ] || fail "the ZIP holds no files"
expected=$(printf '%s\n' "${zipped[@]}" Uninstall.exe | sort)
[ "$(printf '%s\n' "${installed[@]}")" = "$expected" ] ||
  fail "installed files differ from the ZIP's and the uninstaller: $(diff <(echo "$expected") <(printf '%s\n' "${installed[@]}") || true)"
unzip -q "$zip" -d "$work/zip"
for file in "${zipped[@]}"; do
  cmp -s "$unix_folder/$file" "$work/zip"/*/"$file" || fail "installed $file differs from the ZIP's"
done
for file in bin/vemora.exe bin/vemora-render.exe LICENSE.txt; do
  [ -f "$unix_folder/$file" ] || fail "not installed: $file"
done
echo "   installed in $folder: ${installed[*]}"

# The Start-menu shortcut and where it points.
mapfile -t shortcuts < <(cd "$drive_c" && find . -path '*Start Menu/Programs/*' -name '*.lnk' -newer "$work/before.files")
printf '   shortcut: %s\n' "${shortcuts[@]}"
vemora_shortcut=
for shortcut in "${shortcuts[@]}"; do
  case $shortcut in */Vemora.lnk) vemora_shortcut=$drive_c/${shortcut#./} ;; esac
done
[ -n "$vemora_shortcut" ] || fail "no Start-menu shortcut Vemora.lnk"
target=$(lnkinfo "$vemora_shortcut" | sed -n 's/^\s*Local path\s*:\s*//p' | tr -d '\r')
[ -n "$target" ] || fail "the shortcut has no target: $(lnkinfo "$vemora_shortcut")"
[ "$(realpath "$(winepath -u "$target" 2>/dev/null)")" = "$(realpath "$unix_folder/bin/vemora.exe")" ] ||
  fail "the shortcut points to $target, not to the installed vemora.exe"
echo "   Vemora.lnk -> $target"

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vemora'
wine reg query "$key" /v UninstallString 2>/dev/null | tr -d '\r' | grep -q -F "$folder\\Uninstall.exe" ||
  fail "no uninstall entry for $folder in $key"

# The installed renderer paints the reference picture.
[ "$(wine "$folder\\bin\\vemora-render.exe" --version | tr -d '\r')" = "vemora-render $(
  sed -n 's/^project(Vemora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" ] || fail "installed --version"
wine "$folder\\bin\\vemora-render.exe" showcase -o "$(winepath -w "$work/installed.png")"
[ "$(compare -metric AE "$work/installed.png" docs/showcase.png null: 2>&1)" = "0" ] ||
  fail "the installed vemora-render.exe does not paint docs/showcase.png"
echo "   the installed vemora-render.exe paints docs/showcase.png"

wine "$unix_folder/Uninstall.exe" /S
wineserver -w
[ ! -e "$unix_folder" ] || fail "$folder is left after uninstalling: $(find "$unix_folder")"
if wine reg query "$key" >/dev/null 2>&1; then fail "$key is left after uninstalling"; fi
for shortcut in "${shortcuts[@]}"; do
  [ ! -e "$drive_c/$shortcut" ] || fail "the shortcut $shortcut is left after uninstalling"
done
# The uninstaller ran from a copy of itself in a folder under %TEMP%, which
# no running program can delete: it is left for the next restart to remove,
# and nothing else is left.
temp_copy=$(comm -13 "$work/before.files" <(cd "$drive_c" && find . -mindepth 1 | sort) |
  grep -v '^\./users/[^/]*/Temp/~nsu[0-9A-F]*\.tmp\(/Un\.exe\)\?$' || true)
[ -z "$temp_copy" ] || fail "files left after uninstalling: $temp_copy"
# (From the saved hive: reg.exe does not show this multi-string value.)
pending=$(grep '^"PendingFileRenameOperations"=' "$WINEPREFIX/system.reg" || true)
grep -q 'Temp\\\\~nsu[0-9A-F]*\.tmp\\\\Un\.exe' <<<"$pending" ||
  fail "the uninstaller's copy is not marked for removal at restart: $pending"
wineboot --restart
snapshot after
added_files=$(comm -13 "$work/before.files" "$work/after.files")
added_keys=$(comm -13 "$work/before.keys" "$work/after.keys")
[ -z "$added_files" ] || fail "files left after uninstalling and restarting: $added_files"
[ -z "$added_keys" ] || fail "registry keys left after uninstalling: $added_keys"
echo "   uninstalled: no file, folder, shortcut or registry key left (the uninstaller's copy in %TEMP% gone at restart)"
