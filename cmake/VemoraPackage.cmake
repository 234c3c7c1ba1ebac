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
foreach(library raster effects showcase)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${library}/include/vemora
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/include/vemora/version.h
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
# the exact colour arithmetic needs.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(VEMORA_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  set(VEMORA_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(VEMORA_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(VEMORA_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/vemora.pc.in ${PROJECT_BINARY_DIR}/vemora.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vemora.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)

foreach(program vemora vemora-render)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
  endif()
endforeach()
