# `cpack` in the build tree: on Linux three Debian packages (VemoraDebian),
# on Windows an NSIS installer and a ZIP of the same files
# (VemoraWindowsInstaller). What they share is set here.
set(CPACK_PACKAGE_NAME vemora)
set(CPACK_PACKAGE_VENDOR "Vemora developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/VemoraCPackOptions.cmake)

if(WIN32)
  include(VemoraWindowsInstaller)
else()
  include(VemoraDebian)
endif()
include(CPack)
