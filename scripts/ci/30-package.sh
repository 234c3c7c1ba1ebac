#!/usr/bin/env bash
# The package as others get it: installed into a temporary prefix, the
# example consumer built from find_package(Vemora) alone and from
# pkg-config, Vemora taken in as a subproject, the .deb and its files, and
# the renderer built where no window system, fontconfig or FreeType is
# available, linking none of them. Every picture is checked against the
# committed docs/showcase.png.
set -euo pipefail
[ $# -eq 0 ] || { echo "30-package: takes no arguments (it has one configuration)" >&2; exit 2; }
cd "$(dirname "$0")/../.."
source=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)
version=$(sed -n 's/^project(Vemora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
started=
check() {  # announces a check, after the time the previous one took
  [ -n "$started" ] && echo "   ($((SECONDS - started)) s)"
  started=$SECONDS
  [ $# -gt 0 ] && echo "-- $*"
  return 0
}
fail() { echo "FAILED: $*" >&2; exit 1; }

# The showcase's size and checksum as the example prints them, from the
# committed picture: Adler-32 of its red, green and blue bytes, row by row.
reference=$(convert docs/showcase.png -depth 8 rgb:- | od -An -v -tu1 |
  awk -v size="$(identify -format '%wx%h' docs/showcase.png)" \
    'BEGIN { a = 1; b = 0 }
     { for (i = 1; i <= NF; i++) { a = (a + $i) % 65521; b = (b + a) % 65521 } }
     END { printf "showcase %s, checksum %08x", size, b * 65536 + a }')
expect_checksum() {  # program output, what ran
  [[ "$1" == "Vemora $version: $reference" ]] || fail "$2 printed '$1', expected '$reference'"
}
same_as_reference() {  # png, what made it
  [ "$(compare -metric AE "$1" docs/showcase.png null: 2>&1)" = "0" ] ||
    fail "$2 does not paint docs/showcase.png"
}

check "build the programs and libraries to package, for /usr"
build="build-package"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DVEMORA_BUILD_TESTS=OFF -DVEMORA_BUILD_BENCH=OFF -DVEMORA_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")

# What an installation holds, relative to its prefix.
installed_files=(
  bin/vemora bin/vemora-render
  include/vemora/vemora.h include/vemora/version.h
  include/vemora/raster/{wintypes.h,surface.h,gdi_objects.h,dc_device.h,raster_device.h,dc.h,bands.h}
  include/vemora/effects/{paint_effects.h,color_delta.h,effect_codes.h}
  include/vemora/showcase/showcase.h
  "$libdir"/libvemora-{raster,effects,showcase}.a
  "$libdir"/cmake/Vemora/{VemoraConfig.cmake,VemoraConfigVersion.cmake,VemoraTargets.cmake}
  "$libdir"/pkgconfig/vemora.pc
  share/applications/vemora.desktop
  share/icons/hicolor/{16x16,32x32,48x48}/apps/vemora.png
  share/man/man1/vemora-render.1.gz
)

check "cmake --install into a temporary prefix"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in "${installed_files[@]}"; do [ -f "$prefix/$file" ] || fail "not installed: $file"; done

check "the example consumer, from find_package(Vemora) alone"
cmake -S examples -B "$work/example" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
grep -q "^Vemora_DIR:PATH=$prefix/" "$work/example/CMakeCache.txt" ||
  fail "the example found Vemora outside the installation"
cmake --build "$work/example" >/dev/null
expect_checksum "$("$work/example/showcase_checksum")" "the example from find_package"

check "the example consumer, from pkg-config"
export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
[ "$(pkg-config --modversion vemora)" = "$version" ] || fail "pkg-config gives another version"
pkg-config --cflags vemora | grep -q -- -ffp-contract=off || fail "pkg-config lacks the exact-maths flags"
# shellcheck disable=SC2046  # the flags are words
c++ -O2 examples/showcase_checksum.cpp $(pkg-config --cflags --libs vemora) -o "$work/pc_example"
expect_checksum "$("$work/pc_example")" "the example from pkg-config"
unset PKG_CONFIG_PATH

check "Vemora as a subproject: only its libraries, nothing global in the parent"
cmake -S tests/subproject -B "$work/subproject" -DCMAKE_BUILD_TYPE=Release \
  -DVEMORA_SOURCE_DIR="$source" >/dev/null
cmake --build "$work/subproject" -j "$jobs" >/dev/null
expect_checksum "$("$work/subproject/showcase_checksum")" "the subproject's program"

check "the .deb: control fields, file list, programs that run"
cpack -G DEB -B "$work/deb" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/deb/vemora_"$version"_*.deb)
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vemora ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "package version $(field Version)"
[ "$(field Section)" = graphics ] || fail "section $(field Section)"
if [ -z "$(field Maintainer)" ] || [ -z "$(field Description)" ]; then fail "no maintainer or description"; fi
for dependency in libc6 libstdc++6 libsdl2-2.0-0 libx11-6 libfontconfig1 libfreetype6 libpng16-16 \
                  fonts-dejavu-core; do
  field Depends | tr ',' '\n' | grep -q "^ *$dependency\b" || fail "does not depend on $dependency"
done
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed -n 's|^\./usr/\(.\)|\1|p' | sort >"$work/deb-files"
for file in "${installed_files[@]}"; do grep -qx "$file" "$work/deb-files" || fail "not in the .deb: $file"; done
unexpected=$(grep -v -e '/$' "$work/deb-files" | grep -vx -F -f <(printf '%s\n' "${installed_files[@]}") |
  grep -v "^$libdir/cmake/Vemora/VemoraTargets-.*\.cmake$" || true)
[ -z "$unexpected" ] || fail "unexpected files in the .deb: $unexpected"
echo "   $(basename "$deb"): $(grep -vc '/$' "$work/deb-files") files"
grep -v '/$' "$work/deb-files" | sed 's|^|     /usr/|'
root=$work/root
dpkg-deb -x "$deb" "$root"
[ "$("$root/usr/bin/vemora-render" --version)" = "vemora-render $version" ] || fail "packaged --version"
"$root/usr/bin/vemora-render" showcase -o "$work/deb-showcase.png"
same_as_reference "$work/deb-showcase.png" "the packaged vemora-render"
desktop-file-validate "$root/usr/share/applications/vemora.desktop"
warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/vemora-render.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page: $warnings"

check "vemora-render without SDL2, X11, fontconfig or FreeType"
headless=$work/headless
cmake -S . -B "$headless" -DCMAKE_BUILD_TYPE=Release -DVEMORA_BUILD_APP=OFF \
  -DVEMORA_BUILD_TESTS=OFF -DVEMORA_BUILD_BENCH=OFF -DVEMORA_WERROR=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_Fontconfig=ON -DCMAKE_DISABLE_FIND_PACKAGE_Freetype=ON \
  --no-warn-unused-cli >/dev/null
cmake --build "$headless" -j "$jobs" --target vemora-render >/dev/null
renderer=$headless/bin/vemora-render
needed=$(readelf -d "$renderer" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "   needs: $(tr '\n' ' ' <<<"$needed")"
if grep -i -E 'SDL|X11|xcb|fontconfig|freetype' <<<"$needed"; then
  fail "the renderer links a window system or font library"
fi
"$renderer" showcase -o "$work/headless.png"
same_as_reference "$work/headless.png" "the renderer built without a window system"

check
echo "-- every package check passed"
