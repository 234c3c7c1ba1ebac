# Cross build for 64-bit Arm Linux with Debian's g++-aarch64-linux-gnu;
# programs run under qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(VEMORA_TRIPLE aarch64-linux-gnu)
set(VEMORA_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
