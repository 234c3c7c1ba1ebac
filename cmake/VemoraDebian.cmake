# Debian packages, one for each install component, made by `cpack -G DEB` in
# a build configured for /usr with BUILD_SHARED_LIBS=ON:
#   vemora          the programs, the desktop entry, the icons, the manual page
#   libvemora2      the shared libraries
#   libvemora-dev   headers, the libraries' link names, the CMake package and
#                   the pkg-config file
# From static libraries only vemora and libvemora-dev (holding them) are made.
# Every package has the machine-readable copyright file and the changelog
# under /usr/share/doc/<package>/ (cmake/debian/, added by
# VemoraDebianFiles.cmake while packaging, so a plain install has no
# Debian-only files).
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE vemora)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vemora developers <maintainers@vemora.invalid>")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_COMPONENTS_ALL Programs Development)
if(VEMORA_SHARED_LIBS)
  list(INSERT CPACK_COMPONENTS_ALL 1 Libraries)
endif()
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME vemora)
set(CPACK_DEBIAN_LIBRARIES_PACKAGE_NAME libvemora${VEMORA_SOVERSION})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvemora-dev)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_LIBRARIES_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)

# The first line of each description is the summary; CPack indents the
# paragraphs below it.
set(vemora_about "Vemora shows colour effects (gradients, frames and pixel filters) drawn
with nothing but one-pixel lines, solid fills and single-pixel reads and
writes, in exact arithmetic: the same picture, bit for bit, on every
machine.")
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "colour effects drawn with plain device-context primitives
${vemora_about}

This package holds the program vemora, which shows the effects in a
window, and the headless renderer vemora-render, which paints them to PNG
files.")
set(CPACK_DEBIAN_LIBRARIES_DESCRIPTION "exact colour effects over a software raster (shared libraries)
${vemora_about}

This package holds the shared libraries: the raster and its device
context, the effects, and the showcase painting.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "exact colour effects over a software raster (development files)
${vemora_about}

This package holds what C++ programs need to use the libraries: the
headers, a CMake package (Vemora) and a pkg-config file (vemora).")

# Dependencies on other libraries come from dpkg-shlibdeps. It finds Vemora's
# own libraries in the build tree and learns from shlibs.local, which
# VemoraDebianFiles.cmake writes for the programs' package as libvemora2's
# generated shlibs file reads, that they belong to libvemora2.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS)
set(CPACK_VEMORA_SHLIBS_LOCAL)
foreach(library raster effects showcase)
  get_target_property(dir vemora_${library} BINARY_DIR)
  list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${dir})
  list(APPEND CPACK_VEMORA_SHLIBS_LOCAL
    "libvemora-${library} ${VEMORA_SOVERSION} ${CPACK_DEBIAN_LIBRARIES_PACKAGE_NAME} (>= ${PROJECT_VERSION})")
endforeach()
# The font the dialog measures where its own font is not installed.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "fonts-dejavu-core")
if(VEMORA_SHARED_LIBS)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "${CPACK_DEBIAN_LIBRARIES_PACKAGE_NAME} (= ${PROJECT_VERSION})")
endif()

# The libraries' package has the dynamic linker's cache updated by a trigger.
set(CPACK_DEBIAN_LIBRARIES_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)

set(CPACK_VEMORA_LIBDIR ${CMAKE_INSTALL_LIBDIR})
set(CPACK_VEMORA_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_VEMORA_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)
set(CPACK_VEMORA_UPSTREAM_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/VemoraDebianFiles.cmake)
