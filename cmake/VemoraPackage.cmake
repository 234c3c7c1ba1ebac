# What `cmake --install` puts in the prefix: the drawing libraries with their
# headers, a CMake package (Vemora::raster, Vemora::effects,
# Vemora::showcase) and a pkg-config file.
include(CMakePackageConfigHelpers)

set(VEMORA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Vemora)

install(TARGETS vemora_raster vemora_effects vemora_showcase
  EXPORT VemoraTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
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
# the exact colour arithmetic needs. The prefix is found from the file's own
# place, so an installation works wherever it is put (cmake --install
# --prefix, a package's staging directory).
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
# A static raster brings its thread library along (nothing where the C
# library has threads, as glibc 2.34 and later).
set(VEMORA_PC_THREAD_LIBS "")
get_target_property(raster_kind vemora_raster TYPE)
if(raster_kind STREQUAL "STATIC_LIBRARY" AND CMAKE_THREAD_LIBS_INIT)
  set(VEMORA_PC_THREAD_LIBS " ${CMAKE_THREAD_LIBS_INIT}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/vemora.pc.in ${PROJECT_BINARY_DIR}/vemora.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vemora.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)

foreach(program vemora vemora-render)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
  endif()
endforeach()

# A desktop program on Linux: its menu entry and its icon in the hicolor
# theme, made from the icon file the program carries.
if(TARGET vemora AND TARGET vemora_icon_theme)
  install(FILES ${PROJECT_SOURCE_DIR}/app/vemora.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Runtime)
  get_target_property(icon_theme vemora_icon_theme VEMORA_THEME_DIR)
  install(DIRECTORY ${icon_theme}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
    COMPONENT Runtime)
endif()
if(TARGET vemora_render_man_page)
  get_target_property(man_page vemora_render_man_page VEMORA_MAN_PAGE)
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Runtime)
endif()
