# What `cmake --install` puts in the prefix: the drawing libraries with their
# headers, a CMake package (Vemora::raster, Vemora::effects,
# Vemora::showcase), a pkg-config file, and the programs. Each file belongs
# to one of three components, which the packages are made of:
#   Programs     vemora and vemora-render, the desktop entry, the icons, the
#                manual page
#   Libraries    the shared libraries (on Windows their DLLs)
#   Development  headers, static or import libraries and the shared
#                libraries' link names, the CMake package, pkg-config
include(CMakePackageConfigHelpers)

set(VEMORA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Vemora)
get_target_property(vemora_library_kind vemora_raster TYPE)
if(vemora_library_kind STREQUAL "SHARED_LIBRARY")
  set(VEMORA_SHARED_LIBS ON)
else()
  set(VEMORA_SHARED_LIBS OFF)
endif()

install(TARGETS vemora_raster vemora_effects vemora_showcase
  EXPORT VemoraTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Libraries NAMELINK_COMPONENT Development
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Libraries)
# The GDI device is built, and its header installed, only on Windows.
set(platform_only_headers)
if(NOT WIN32)
  list(APPEND platform_only_headers PATTERN gdi_device.h EXCLUDE)
endif()
foreach(library raster effects showcase)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${library}/include/vemora
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development ${platform_only_headers})
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/include/vemora/version.h ${PROJECT_BINARY_DIR}/include/vemora/export.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vemora COMPONENT Development)

install(EXPORT VemoraTargets NAMESPACE Vemora:: DESTINATION ${VEMORA_CMAKE_DIR}
  COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VemoraConfig.cmake.in
  ${PROJECT_BINARY_DIR}/VemoraConfig.cmake INSTALL_DESTINATION ${VEMORA_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VemoraConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VemoraConfig.cmake ${PROJECT_BINARY_DIR}/VemoraConfigVersion.cmake
  DESTINATION ${VEMORA_CMAKE_DIR} COMPONENT Development)

# pkg-config: one package with every library, in link order, and the flags
# the exact colour arithmetic needs, which shared and static consumers alike
# compile into their inlined calls. What the libraries themselves link (on
# Windows the GDI) goes in Libs for static libraries, which every program
# must link it with, and in Libs.private for shared ones, which bring it. The
# prefix is found from the file's own place, so an installation works
# wherever it is put (cmake --install --prefix, a package's staging
# directory).
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(VEMORA_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(VEMORA_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  file(RELATIVE_PATH pc_to_prefix /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
  set(VEMORA_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
  set(VEMORA_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(VEMORA_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(VEMORA_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
list(JOIN vemora_exact_math_flags " " VEMORA_PC_EXACT_MATH_FLAGS)
# Each list starts with a space, so an empty one leaves no trailing blank.
# The raster paints in bands on threads: the thread library comes along
# (nothing where the C library has threads, as glibc 2.34 and later).
set(vemora_system_libs "")
if(CMAKE_THREAD_LIBS_INIT)
  string(APPEND vemora_system_libs " ${CMAKE_THREAD_LIBS_INIT}")
endif()
if(WIN32)
  string(APPEND vemora_system_libs " -lgdi32 -luser32")
endif()
if(VEMORA_SHARED_LIBS)
  set(VEMORA_PC_KIND shared)
  set(VEMORA_PC_LIBS "")
  set(VEMORA_PC_LIBS_PRIVATE "${vemora_system_libs}")
else()
  set(VEMORA_PC_KIND static)
  set(VEMORA_PC_LIBS "${vemora_system_libs}")
  set(VEMORA_PC_LIBS_PRIVATE "")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/vemora.pc.in ${PROJECT_BINARY_DIR}/vemora.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vemora.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)

# The programs. Linked to shared libraries on an ELF platform they look for
# them beside their own folder ($ORIGIN/../lib), so an installation works
# wherever it is put, as the CMake package and pkg-config file do.
set(vemora_program_rpath)
if(VEMORA_SHARED_LIBS AND NOT WIN32 AND NOT APPLE AND NOT IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}"
   AND NOT IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  file(RELATIVE_PATH bin_to_lib /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
  set(vemora_program_rpath "$ORIGIN/${bin_to_lib}")
endif()
foreach(program vemora vemora-render)
  if(TARGET ${program})
    if(vemora_program_rpath)
      set_target_properties(${program} PROPERTIES INSTALL_RPATH "${vemora_program_rpath}")
    endif()
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Programs)
  endif()
endforeach()

# On Windows the programs come with the licence (Linux packages carry it in
# their copyright files).
if(WIN32 AND (TARGET vemora OR TARGET vemora-render))
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT Programs)
endif()

# A desktop program on Linux: its menu entry and its icon in the hicolor
# theme, made from the icon file the program carries.
if(TARGET vemora AND TARGET vemora_icon_theme)
  install(FILES ${PROJECT_SOURCE_DIR}/app/vemora.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Programs)
  get_target_property(icon_theme vemora_icon_theme VEMORA_THEME_DIR)
  install(DIRECTORY ${icon_theme}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
    COMPONENT Programs)
endif()
# Manual pages, where there is man.
foreach(man_page_target vemora_man_page vemora_render_man_page)
  if(TARGET ${man_page_target} AND NOT WIN32)
    get_target_property(man_page ${man_page_target} VEMORA_MAN_PAGE)
    install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Programs)
  endif()
endforeach()
