# `cpack` in the build tree: one Debian package, vemora, of everything
# `cmake --install` puts in the prefix, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vemora)
set(CPACK_PACKAGE_VENDOR "Vemora developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vemora developers <maintainers@vemora.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
# The first line of the control file's description is the summary; CPack
# indents these paragraphs below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vemora shows colour effects (gradients, frames and pixel filters) drawn
with nothing but one-pixel lines, solid fills and single-pixel reads and
writes, in exact arithmetic: the same picture, bit for bit, on every
machine.

This package holds the program vemora, which shows the effects in a
window, the headless renderer vemora-render, and the effects as a library
for C++ programs: headers, static libraries, a CMake package (Vemora) and
a pkg-config file (vemora).")
# The libraries the programs link, as dpkg-shlibdeps finds them, and the
# font the dialog measures where its own font is not installed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
