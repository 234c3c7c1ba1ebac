# Cross build for 32-bit Windows with Debian's mingw-w64 (g++-mingw-w64-i686).
# The project compiles its colour maths for SSE2 there, not the x87 unit.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(VEMORA_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
