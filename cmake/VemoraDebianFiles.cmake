# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once the components are installed in
# their staging folders and before the Debian packages are made of them.
#
# Every package gets /usr/share/doc/<package>/copyright, in the
# machine-readable format, from the project's LICENSE, and the changelog,
# compressed as changelog.gz: the version has no Debian revision, so this is a
# native package, and cmake/debian/changelog is its only changelog.
# libvemora-dev gets its lintian override (see below).
#
# dpkg-shlibdeps, run for the programs' package, finds Vemora's libraries in
# the build tree; debian/shlibs.local beside it (CPack removes the folder
# before packing) names the package that provides them, as libvemora2's own
# shlibs file does.
set(root "${CPACK_TEMPORARY_DIRECTORY}")

# The licence's copyright line and the text after it, as a copyright file
# holds them: continuation lines start with a space, an empty line is " .".
file(STRINGS "${CPACK_VEMORA_LICENSE}" licence_lines)
set(copyright_holder)
set(licence_text)
set(in_text FALSE)
foreach(line IN LISTS licence_lines)
  if(NOT in_text AND line MATCHES "^Copyright (.+)$")
    set(copyright_holder "${CMAKE_MATCH_1}")
    set(in_text TRUE)
    continue()
  endif()
  if(NOT in_text)
    continue()
  endif()
  if(line STREQUAL "")
    string(APPEND licence_text " .\n")
  else()
    string(APPEND licence_text " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" licence_text "${licence_text}")
if(NOT copyright_holder OR NOT licence_text)
  message(FATAL_ERROR "${CPACK_VEMORA_LICENSE}: no copyright line followed by the licence's text")
endif()
set(copyright "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Vemora
Source: ${CPACK_VEMORA_UPSTREAM_URL}

Files: *
Copyright: ${copyright_holder}
License: Expat
${licence_text}")

find_program(gzip gzip REQUIRED)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER "${component}" upper)
  set(package "${CPACK_DEBIAN_${upper}_PACKAGE_NAME}")
  set(doc "${root}/${component}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${package}")
  file(MAKE_DIRECTORY "${doc}")
  file(WRITE "${doc}/copyright" "${copyright}")
  execute_process(COMMAND "${gzip}" -9 -n -c "${CPACK_VEMORA_CHANGELOG}"
    OUTPUT_FILE "${doc}/changelog.gz" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# The exact colour arithmetic needs consumers to compile the inline parts of
# the headers without fast-math as well: the pkg-config file asks for it on
# purpose, where lintian expects no code-generation flags.
set(overrides "${root}/Development${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides")
file(MAKE_DIRECTORY "${overrides}")
file(WRITE "${overrides}/${CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME}"
  "# The libraries' exact arithmetic needs consumers' inlined code compiled without fast-math.\n"
  "${CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME}: pkg-config-bad-directive -fno-fast-math "
  "[usr/${CPACK_VEMORA_LIBDIR}/pkgconfig/vemora.pc]\n")

list(JOIN CPACK_VEMORA_SHLIBS_LOCAL "\n" shlibs_local)
file(WRITE "${root}/Programs/debian/shlibs.local" "${shlibs_local}\n")
