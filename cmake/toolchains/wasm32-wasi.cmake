# WebAssembly (wasm32-wasi) with Debian's clang 14 and its WASI sysroot
# (wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32,
# libclang-rt-14-dev-wasm32); programs and tests run under Node's WASI.
#
# That C++ runtime is built without exceptions: nothing built here may throw,
# and -fno-exceptions makes a throw a compile error rather than a missing
# symbol at link time (the project's own targets take it whatever
# CMAKE_CXX_FLAGS a user gives).
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_VERSION 1)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# CMake 3.25 has no platform file for WASI: ours is beside this file.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/wasi)

find_program(CMAKE_C_COMPILER NAMES clang-14 REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES clang++-14 REQUIRED)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# Debian installs the sysroot's headers and libraries under /usr, in
# include/wasm32-wasi and lib/wasm32-wasi.
set(CMAKE_SYSROOT /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)

# Node 18, Debian's own, still asks for its WASI by a switch; later ones
# accept it.
find_program(VEMORA_NODE node)
if(VEMORA_NODE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VEMORA_NODE} --no-warnings --experimental-wasi-unstable-preview1
      ${CMAKE_CURRENT_LIST_DIR}/wasi-node.mjs)
endif()
