# Cross build for 32-bit x86 Linux with Debian's g++-i686-linux-gnu; programs
# run under qemu-i386. The project compiles its colour maths for SSE2 there,
# not the x87 unit.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VEMORA_TRIPLE i686-linux-gnu)
set(VEMORA_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
