# Windows: an installer, `cpack -G NSIS` (Debian's nsis makes it on Linux),
# and a ZIP of the same files, `cpack -G ZIP`. Both hold what a user runs:
# bin\vemora.exe and bin\vemora-render.exe, statically linked (they need
# only DLLs Windows ships), and LICENSE.txt; not the libraries' DLLs,
# headers or import libraries, which only a mingw-w64 program could use
# (cmake --install gives a developer those). The installer puts them in
# Program Files\Vemora, adds a Start-menu shortcut to vemora.exe and an
# uninstaller, which removes all of it.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};Vemora;Programs;/")
set(CPACK_MONOLITHIC_INSTALL ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Vemora)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Vemora)
set(CPACK_PACKAGE_EXECUTABLES vemora Vemora)

set(CPACK_NSIS_PACKAGE_NAME Vemora)
set(CPACK_NSIS_DISPLAY_NAME Vemora)
set(CPACK_NSIS_URL_INFO_ABOUT "${PROJECT_HOMEPAGE_URL}")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/app/vemora.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/app/vemora.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\\\vemora.exe)
set(CPACK_NSIS_COMPRESSOR lzma)
# A 64-bit installer for a 64-bit program: its own folder in the 64-bit
# Program Files, its registry entries in the 64-bit view. (NSIS 3's
# amd64-unicode target; 32-bit code would not run on every machine, Wine's
# 64-bit prefixes here among them.)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
endif()
# The installer keeps its folder under the vendor's registry key, and the
# uninstaller removes that; the vendor's key goes too once it is empty.
string(APPEND CPACK_NSIS_DEFINES "
Function un.onUninstSuccess
  DeleteRegKey /ifempty SHCTX 'Software\\${CPACK_PACKAGE_VENDOR}'
FunctionEnd")
# The uninstaller runs from a copy in a folder of its own under $TEMP, which
# cannot be deleted while it runs: NSIS marks the folder and then the copy
# for removal at the next restart, and the folder, still full when its turn
# comes, would stay. Marking it once more, after the copy, lets the restart
# remove both. (Not when it runs in place, from the installation's folder.)
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  StrCmp '$EXEDIR' '$INSTDIR' +3 0
    RMDir /REBOOTOK '$EXEDIR'
    SetRebootFlag false")
