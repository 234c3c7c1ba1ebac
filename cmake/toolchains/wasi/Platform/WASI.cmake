# The WebAssembly System Interface, for CMake releases that do not know it:
# static libraries only, programs are .wasm modules.
set(WASI 1)
set_property(GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS FALSE)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
