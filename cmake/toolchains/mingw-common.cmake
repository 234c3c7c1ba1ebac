# Shared by the mingw-w64 toolchain files; VEMORA_TRIPLE names the compiler.
# The posix thread model gives the C++ standard library its threads.
find_program(CMAKE_C_COMPILER NAMES ${VEMORA_TRIPLE}-gcc-posix ${VEMORA_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${VEMORA_TRIPLE}-g++-posix ${VEMORA_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${VEMORA_TRIPLE}-windres windres)
set(CMAKE_FIND_ROOT_PATH /usr/${VEMORA_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests run under Wine, quietly, in a Wine prefix of the build's own.
find_program(VEMORA_WINE NAMES wine64 wine)
if(VEMORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env WINEDEBUG=-all WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
      ${VEMORA_WINE})
endif()
