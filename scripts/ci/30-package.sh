#!/usr/bin/env bash
# The package as others get it. Vemora is built twice: with shared
# libraries, for /usr with Debian's build flags, as the .deb files hold it,
# and with static libraries and without a window system, fontconfig or
# FreeType (only vemora-render, linking none of them). Each is installed into
# a temporary prefix that is then moved elsewhere (an installation works
# wherever it is put) and used there: its files, the symbols the shared
# libraries export (nothing outside vemora::), the example consumer built
# from find_package(Vemora) and from pkg-config, the programs that include
# <vemora/vemora.h> before and after glib, Xlib, SDL2 and cairo
# (tests/consumer), and the installed vemora-render. Then Vemora taken in as
# a subproject, and the three .deb files: control fields, lintian, their
# files, and extracted into a clean root, the programs in it (vemora on a
# private Xvfb) and a consumer of libvemora-dev. Every picture is checked
# against the committed docs/showcase.png.
set -euo pipefail
[ $# -eq 0 ] || { echo "30-package: takes no arguments (it has one configuration)" >&2; exit 2; }
cd "$(dirname "$0")/../.."
source=$PWD
work=$(mktemp -d)
xvfb_pid='' vemora_pid=''
cleanup() {
  [ -n "$vemora_pid" ] && kill "$vemora_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
jobs=$(nproc)
version=$(sed -n 's/^project(Vemora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
soversion=${version%%.*}
started=
check() {  # announces a check, after the time the previous one took
  [ -n "$started" ] && echo "   ($((SECONDS - started)) s)"
  started=$SECONDS
  [ $# -gt 0 ] && echo "-- $*"
  return 0
}
fail() { echo "FAILED: $*" >&2; exit 1; }
source scripts/ci/showcase-reference.sh
needs_vemora_libraries() {  # program: prints the libvemora files it needs, if any
  readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(libvemora-.*\)\]/\1/p'
}
loads_vemora_from() {  # program, folder: it loads Vemora's libraries, and only from there
  local resolved
  resolved=$(ldd "$1" | awk '/libvemora-/ { print $3 }' | xargs -r realpath)
  [ -n "$resolved" ] || fail "$1 loads no Vemora library"
  if grep -v "^$2/" <<<"$resolved"; then fail "$1 loads Vemora from outside $2"; fi
}

check "build the programs and shared libraries to package, for /usr, with Debian's build flags"
build="build-package"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_SHARED_LIBS=ON -DVEMORA_BUILD_TESTS=OFF -DVEMORA_BUILD_BENCH=OFF -DVEMORA_WERROR=ON \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_SHARED_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
unset DEB_BUILD_MAINT_OPTIONS
cmake --build "$build" -j "$jobs" >/dev/null
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")

check "static libraries and vemora-render without SDL2, X11, fontconfig or FreeType"
headless=$work/headless
cmake -S . -B "$headless" -DCMAKE_BUILD_TYPE=Release -DVEMORA_BUILD_APP=OFF \
  -DVEMORA_BUILD_TESTS=OFF -DVEMORA_BUILD_BENCH=OFF -DVEMORA_WERROR=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_Fontconfig=ON -DCMAKE_DISABLE_FIND_PACKAGE_Freetype=ON \
  --no-warn-unused-cli >/dev/null
cmake --build "$headless" -j "$jobs" >/dev/null
renderer=$headless/bin/vemora-render
needed=$(readelf -d "$renderer" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "   vemora-render needs: $(tr '\n' ' ' <<<"$needed")"
if grep -i -E 'SDL|X11|xcb|fontconfig|freetype|vemora' <<<"$needed"; then
  fail "the renderer links a window system, a font library or a shared Vemora library"
fi
"$renderer" showcase -o "$work/headless.png"
same_as_reference "$work/headless.png" "the renderer built without a window system"

# What an installation holds, relative to its prefix. The package's build
# installs its libraries in the multiarch folder ($libdir) as /usr wants
# them, the static build, configured for /usr/local, in lib/.
development_files() {  # libdir
  printf '%s\n' include/vemora/vemora.h include/vemora/version.h include/vemora/export.h \
    include/vemora/raster/{wintypes.h,surface.h,gdi_objects.h,dc_device.h,raster_device.h,dc.h,simd.h,bands.h} \
    include/vemora/raster/detail/{names_push.h,names_pop.h} \
    include/vemora/effects/{paint_effects.h,color_delta.h,effect_codes.h} \
    include/vemora/showcase/{showcase.h,dialog_size.h} \
    "$1"/cmake/Vemora/{VemoraConfig.cmake,VemoraConfigVersion.cmake,VemoraTargets.cmake} \
    "$1"/pkgconfig/vemora.pc
}
shared_library_files=("$libdir"/libvemora-{raster,effects,showcase}.so.{"$soversion","$version"})
program_files=(
  bin/vemora bin/vemora-render
  share/applications/vemora.desktop
  share/icons/hicolor/{16x16,32x32,48x48}/apps/vemora.png
  share/man/man1/{vemora,vemora-render}.1.gz
)
mapfile -t installed_shared < <(development_files "$libdir")
installed_shared+=("${shared_library_files[@]}" "${program_files[@]}" "$libdir"/libvemora-{raster,effects,showcase}.so)
mapfile -t installed_static < <(development_files lib)
installed_static+=(lib/libvemora-{raster,effects,showcase}.a bin/vemora-render share/man/man1/vemora-render.1.gz)

for kind in shared static; do
  if [ "$kind" = shared ]; then from=$build lib=$libdir; else from=$headless lib=lib; fi
  check "$kind: cmake --install into a temporary prefix, then moved elsewhere"
  cmake --install "$from" --prefix "$work/install-$kind" >/dev/null
  mkdir -p "$work/moved"
  mv "$work/install-$kind" "$work/moved/$kind"
  prefix=$work/moved/$kind
  if [ "$kind" = shared ]; then
    expected=("${installed_shared[@]}")
  else
    expected=("${installed_static[@]}")
  fi
  for file in "${expected[@]}"; do [ -e "$prefix/$file" ] || fail "$kind: not installed: $file"; done
  [ "$kind" = static ] && [ -n "$(find "$prefix" -name 'libvemora-*.so*')" ] && fail "static: shared libraries installed"
  grep -q "Vemora_SHARED_LIBS $([ "$kind" = shared ] && echo ON || echo OFF))" \
    "$prefix/$lib/cmake/Vemora/VemoraConfig.cmake" || fail "$kind: VemoraConfig.cmake names the wrong kind"

  if [ "$kind" = shared ]; then
    check "shared: every symbol the libraries export is in vemora::"
    bash scripts/ci/check-exports.sh "$work/exports.txt" "$prefix/$lib"/libvemora-*.so."$soversion"
  fi

  check "$kind: the example consumer, from find_package(Vemora) alone"
  cmake -S examples -B "$work/example-$kind" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
  grep -q "^Vemora_DIR:PATH=$prefix/" "$work/example-$kind/CMakeCache.txt" ||
    fail "$kind: the example found Vemora outside the installation"
  grep -q -- "-ffp-contract=off" "$work/example-$kind/compile_commands.json" ||
    fail "$kind: Vemora::showcase did not bring the exact-maths flags"
  cmake --build "$work/example-$kind" >/dev/null
  program=$work/example-$kind/showcase_checksum
  expect_checksum "$("$program")" "the $kind example from find_package"
  uses=$(needs_vemora_libraries "$program")
  if [ "$kind" = shared ]; then
    grep -q "^libvemora-showcase.so.$soversion\$" <<<"$uses" || fail "shared: the example does not link the shared library"
  else
    [ -z "$uses" ] || fail "static: the example needs $uses"
  fi

  check "$kind: the example consumer, from pkg-config"
  export PKG_CONFIG_PATH=$prefix/$lib/pkgconfig
  [ "$(pkg-config --modversion vemora)" = "$version" ] || fail "$kind: pkg-config gives another version"
  [ "$(pkg-config --variable=library_kind vemora)" = "$kind" ] || fail "$kind: pkg-config names the wrong kind"
  cflags=$(pkg-config --cflags vemora)
  for flag in -ffp-contract=off -fno-fast-math; do
    grep -q -- "$flag" <<<"$cflags" || fail "$kind: pkg-config lacks $flag"
  done
  # shellcheck disable=SC2046  # the flags are words
  c++ -O2 examples/showcase_checksum.cpp $(pkg-config --cflags --libs vemora) -o "$work/pc-example-$kind"
  unset PKG_CONFIG_PATH
  if [ "$kind" = shared ]; then
    [ -n "$(needs_vemora_libraries "$work/pc-example-$kind")" ] || fail "shared: pkg-config linked no shared library"
    output=$(LD_LIBRARY_PATH=$prefix/$lib "$work/pc-example-$kind")
  else
    [ -z "$(needs_vemora_libraries "$work/pc-example-$kind")" ] || fail "static: pkg-config linked a shared library"
    output=$("$work/pc-example-$kind")
  fi
  expect_checksum "$output" "the $kind example from pkg-config"

  check "$kind: <vemora/vemora.h> before and after <glib.h>, <X11/Xlib.h>, <SDL2/SDL.h> and <cairo.h>"
  cmake -S tests/consumer -B "$work/consumer-$kind" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
  cmake --build "$work/consumer-$kind" -j "$jobs" >"$work/consumer-$kind.log" 2>&1 ||
    { cat "$work/consumer-$kind.log"; fail "$kind: a consumer does not build"; }
  ran=0
  for library in glib xlib sdl cairo; do
    for order in first last; do
      expect_checksum "$("$work/consumer-$kind/${library}_vemora_$order")" "$kind: ${library}_vemora_$order"
      ran=$((ran + 1))
    done
  done
  echo "   $ran programs, each the reference picture"

  check "$kind: the installed vemora-render, with no library path set"
  if [ "$kind" = shared ]; then
    # Its libraries come from the moved installation itself.
    loads_vemora_from "$prefix/bin/vemora-render" "$prefix/$lib"
  fi
  [ "$("$prefix/bin/vemora-render" --version)" = "vemora-render $version" ] || fail "$kind: --version"
  "$prefix/bin/vemora-render" showcase -o "$work/installed-$kind.png"
  same_as_reference "$work/installed-$kind.png" "the $kind installation's vemora-render"
done

check "Vemora as a subproject: only its libraries, nothing global in the parent"
cmake -S tests/subproject -B "$work/subproject" -DCMAKE_BUILD_TYPE=Release \
  -DVEMORA_SOURCE_DIR="$source" >/dev/null
cmake --build "$work/subproject" -j "$jobs" >/dev/null
expect_checksum "$("$work/subproject/showcase_checksum")" "the subproject's program"

check "the .deb files: vemora, libvemora$soversion, libvemora-dev; control fields and lintian"
cpack -G DEB -B "$work/deb" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
packages=(vemora "libvemora$soversion" libvemora-dev)
declare -A deb
for package in "${packages[@]}"; do
  deb[$package]=$(find "$work/deb" -maxdepth 1 -name "${package}_${version}_*.deb")
  [ -n "${deb[$package]}" ] || fail "no .deb for $package"
done
[ "$(find "$work/deb" -maxdepth 1 -name '*.deb' | wc -l)" -eq 3 ] || fail "other .deb files: $(ls "$work/deb")"
declare -A section=([vemora]=graphics ["libvemora$soversion"]=libs [libvemora-dev]=libdevel)
# What each must depend on, "|" between dependencies; with a version where
# one is given.
declare -A depends=(
  [vemora]="libc6|libstdc++6|libsdl2-2.0-0|libx11-6|libfontconfig1|libfreetype6|libpng16-16|fonts-dejavu-core|libvemora$soversion (>= $version)"
  ["libvemora$soversion"]="libc6|libstdc++6"
  [libvemora-dev]="libvemora$soversion (= $version)")
for package in "${packages[@]}"; do
  field() { dpkg-deb -f "${deb[$package]}" "$1"; }
  [ "$(field Package)" = "$package" ] || fail "$package: package name $(field Package)"
  [ "$(field Version)" = "$version" ] || fail "$package: version $(field Version)"
  [ "$(field Source)" = vemora ] || fail "$package: source $(field Source)"
  [ "$(field Section)" = "${section[$package]}" ] || fail "$package: section $(field Section)"
  if [ -z "$(field Maintainer)" ] || [ -z "$(field Description)" ]; then fail "$package: no maintainer or description"; fi
  IFS='|' read -r -a wanted <<<"${depends[$package]}"
  field Depends | tr ',' '\n' | sed 's/^ *//' >"$work/$package.depends"
  for dependency in "${wanted[@]}"; do
    case $dependency in
      *"("*) grep -qx -F "$dependency" "$work/$package.depends" ;;
      *) grep -q "^$dependency\( \|\$\)" "$work/$package.depends" ;;
    esac || fail "$package does not depend on $dependency: $(field Depends)"
  done
  echo "   $package: Depends: $(field Depends)"
done
dpkg-deb -e "${deb[libvemora$soversion]}" "$work/control-lib"
for library in raster effects showcase; do
  grep -qx "libvemora-$library $soversion libvemora$soversion (>= $version)" "$work/control-lib/shlibs" ||
    fail "libvemora$soversion's shlibs file lacks libvemora-$library"
done
grep -qx "activate-noawait ldconfig" "$work/control-lib/triggers" || fail "libvemora$soversion has no ldconfig trigger"
lintian --display-info --pedantic "${deb[@]}" >"$work/lintian.txt" 2>&1 || true
grep -v -e '^N:' -e 'running with root privileges' "$work/lintian.txt" | sed 's/^/   lintian: /' || true
! grep -q '^E:' "$work/lintian.txt" || fail "lintian reports errors"

check "the .deb files' contents, extracted into a clean root"
declare -A holds=(
  [vemora]="${program_files[*]}"
  ["libvemora$soversion"]="${shared_library_files[*]}"
  [libvemora-dev]="$(development_files "$libdir" | tr '\n' ' ')$(printf "$libdir/libvemora-%s.so " raster effects showcase)share/lintian/overrides/libvemora-dev")
root=$work/root
for package in "${packages[@]}"; do
  dpkg-deb -c "${deb[$package]}" | awk '{ print $6 }' | sed -n 's|^\./usr/\(.*[^/]\)$|\1|p' | sort >"$work/$package.files"
  read -r -a expected <<<"${holds[$package]} share/doc/$package/copyright share/doc/$package/changelog.gz"
  for file in "${expected[@]}"; do grep -qx "$file" "$work/$package.files" || fail "not in $package: $file"; done
  unexpected=$(grep -vx -F -f <(printf '%s\n' "${expected[@]}") "$work/$package.files" |
    grep -v "^$libdir/cmake/Vemora/VemoraTargets-.*\.cmake$" || true)
  [ -z "$unexpected" ] || fail "unexpected files in $package: $unexpected"
  echo "   $package: $(wc -l <"$work/$package.files") files"
  dpkg-deb -x "${deb[$package]}" "$root"
  doc=$root/usr/share/doc/$package
  head -n1 "$doc/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$package: the copyright file is not in the machine-readable format"
  grep -q '^License: Expat$' "$doc/copyright" || fail "$package: the copyright file names no licence"
  zcat "$doc/changelog.gz" | head -n1 | grep -q "^vemora ($version) " ||
    fail "$package: the changelog's latest entry is not $version (cmake/debian/changelog)"
done
# Nothing outside the root: the programs must find their libraries in it.
for program in vemora vemora-render; do loads_vemora_from "$root/usr/bin/$program" "$root/usr/$libdir"; done
[ "$("$root/usr/bin/vemora-render" --version)" = "vemora-render $version" ] || fail "packaged --version"
"$root/usr/bin/vemora-render" showcase -o "$work/deb-showcase.png"
same_as_reference "$work/deb-showcase.png" "the packaged vemora-render"
desktop-file-validate "$root/usr/share/applications/vemora.desktop"
for page in vemora vemora-render; do
  warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the manual page of $page: $warnings"
done

check "the packaged vemora on a private X display: its window shows the reference picture"
source tests/x11_session.sh
start_private_display "$work" || fail "no X display"
"$root/usr/bin/vemora" >"$work/vemora.out" 2>"$work/vemora.err" &
vemora_pid=$!
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vemora$' | head -n1) || true
[ -n "$id" ] || fail "the packaged vemora showed no window: $(cat "$work/vemora.err")"
differing=unknown
for _ in $(seq 50); do  # the first paint may still be on its way
  import -window "$id" "png:$work/deb-window.png" 2>>"$work/import.log"
  differing=$(compare -metric AE "$work/deb-window.png" docs/showcase.png null: 2>&1) || true
  [ "$differing" = 0 ] && break
  sleep 0.1
done
[ "$differing" = 0 ] || fail "the packaged vemora's window differs from docs/showcase.png: $differing"
press "$id" Escape
wait_exit 10
[ "$status" = 0 ] || fail "the packaged vemora ended with status $status: $(cat "$work/vemora.err")"
kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=

check "a consumer of the extracted libvemora-dev and libvemora$soversion"
cmake -S examples -B "$work/deb-example" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$root/usr" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
grep -q "^Vemora_DIR:PATH=$root/usr/$libdir/cmake/Vemora\$" "$work/deb-example/CMakeCache.txt" ||
  fail "the example found Vemora outside the extracted packages"
cmake --build "$work/deb-example" >/dev/null
expect_checksum "$("$work/deb-example/showcase_checksum")" "the example built against the packages"

check
echo "-- every package check passed"
