# Compiler settings of the project's own targets. Nothing here is global:
# targets take what they need.

# Colour channels are truncated results of double arithmetic in a fixed order:
# no contraction into fused multiply-adds, no fast-math reassociation. The
# raster library carries these to everything that links it, consumers
# included, whose inlined code could otherwise be compiled differently.
set(VEMORA_EXACT_MATH_OPTIONS
  $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang,AppleClang>:-ffp-contract=off$<SEMICOLON>-fno-fast-math>
  $<$<COMPILE_LANG_AND_ID:CXX,MSVC>:/fp:precise>)
set(vemora_exact_math_flags -ffp-contract=off -fno-fast-math)

# 32-bit x86 would otherwise do double arithmetic in the x87 unit, whose
# 80-bit registers keep excess precision and change channel values: use SSE2
# there, as every 64-bit target does.
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86|X86|AMD64|x86_64)$"
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  list(APPEND VEMORA_EXACT_MATH_OPTIONS -msse2 -mfpmath=sse)
  list(APPEND vemora_exact_math_flags -msse2 -mfpmath=sse)
endif()

# Whatever the target and the flags a user adds, doubles must be evaluated
# at double precision (FLT_EVAL_METHOD 0): excess precision changes pixels.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckCXXSourceCompiles)
  list(JOIN vemora_exact_math_flags " " CMAKE_REQUIRED_FLAGS)
  check_cxx_source_compiles([=[
    #include <cfloat>
    #if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
    #error excess precision
    #endif
    int main() { return 0; }
  ]=] VEMORA_DOUBLES_WITHOUT_EXCESS_PRECISION)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT VEMORA_DOUBLES_WITHOUT_EXCESS_PRECISION)
    message(FATAL_ERROR
      "Vemora: this target evaluates doubles with excess precision (FLT_EVAL_METHOD is not 0), "
      "so colour channels would differ from every other machine. On 32-bit x86 use SSE2 "
      "maths (-msse2 -mfpmath=sse); the x87 unit cannot give exact results.")
  endif()
endif()

# Warnings for the project's own sources only; never exported.
add_library(vemora_warnings INTERFACE)
target_compile_options(vemora_warnings INTERFACE
  $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang,AppleClang>:-Wall;-Wextra;-Wpedantic>
  $<$<AND:$<BOOL:${VEMORA_WERROR}>,$<COMPILE_LANG_AND_ID:CXX,GNU,Clang,AppleClang>>:-Werror>
  # gcc 12 at -O3 reports overlapping copies inside libstdc++'s own
  # std::string concatenation ("x" + std::string&&) that cannot happen.
  $<$<AND:$<COMPILE_LANG_AND_ID:CXX,GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)

# The WebAssembly C++ runtime has no threads, nor the call that destroys a
# thread_local object at a thread's exit: ours destroys it at exit.
if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
  add_library(vemora_wasi_support STATIC ${PROJECT_SOURCE_DIR}/cmake/toolchains/wasi/thread_atexit.c)
endif()

# Every project target: C++20 without compiler extensions, and warnings. The
# WebAssembly C++ runtime has no exceptions, so there a throw must fail to
# compile rather than to link, whatever CMAKE_CXX_FLAGS a user gives; and
# with WebAssembly kernels every target is built for SIMD128, whose loops
# the compiler then widens too.
function(vemora_target_defaults target)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:vemora_warnings>)
  if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions>)
    if(VEMORA_WASM_KERNELS)
      target_compile_options(${target} PRIVATE -msimd128)
    endif()
    target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:vemora_wasi_support>)
  endif()
endfunction()

# The drawing libraries: static or shared as BUILD_SHARED_LIBS says. Shared,
# each exports only what its headers mark VEMORA_<NAME>_API (hidden
# visibility by default), carries the SONAME lib<name>.so.<major>, and on ELF
# platforms a version script keeps everything outside namespace vemora local,
# the standard library's template instantiations included. On Windows they
# are DLLs with import libraries, under the same names.
set(VEMORA_SOVERSION ${PROJECT_VERSION_MAJOR})
function(vemora_library target name)
  string(TOUPPER ${name} upper)
  set_target_properties(${target} PROPERTIES
    EXPORT_NAME ${name}
    OUTPUT_NAME vemora-${name}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    VERSION ${PROJECT_VERSION}
    SOVERSION ${VEMORA_SOVERSION}
    DEFINE_SYMBOL VEMORA_BUILDING_${upper})
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "SHARED_LIBRARY" AND NOT WIN32 AND NOT APPLE)
    target_link_options(${target} PRIVATE
      "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/vemora.map" "LINKER:--no-undefined")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/vemora.map)
    # Installed, each finds the others it links in its own folder, wherever
    # that is: a program's run path does not reach its libraries' own needs.
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endif()
  if(kind STREQUAL "SHARED_LIBRARY" AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # Every shared library names the C library among its dependencies, as
    # Debian requires, even one that happens to call only libm and
    # libstdc++ directly, which --as-needed (the compiler's default) drops.
    target_link_options(${target} PRIVATE "LINKER:--push-state,--no-as-needed,-lc,--pop-state")
  endif()
  if(kind STREQUAL "SHARED_LIBRARY" AND MINGW)
    # Like the programs, the DLLs need no runtime DLL beyond what Windows
    # ships: libgcc, libstdc++ and the posix threads library linked in.
    target_link_options(${target} PRIVATE -static)
  endif()
  vemora_target_defaults(${target})
endfunction()

# Kernels for the wider x86 instruction sets: each in a file of its own,
# compiled for its set and called only where the processor has it (see
# <vemora/raster/simd.h>). Elsewhere only the portable code is built.
set(VEMORA_X86_KERNELS OFF)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86|x86|X86)$" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(VEMORA_X86_KERNELS ON)
endif()
# Every kernel's loops start on a cache line. A fill's loop is a store and
# three instructions, 17 bytes; where the linker happened to place it across
# two lines, a fill of 16 MiB that stays in the caches took a third longer
# (0.36 against 0.26 ms), and any unrelated change could move it there.
set(VEMORA_KERNEL_LOOP_OPTIONS -falign-loops=64)
set(VEMORA_SSE2_OPTIONS -msse2)
set(VEMORA_AVX2_OPTIONS -mavx2)
set(VEMORA_AVX512_OPTIONS -mavx2 -mavx512f -mavx512bw -mavx512dq -mavx512vl -mavx512vbmi
  # gcc 12 takes the deliberately undefined vectors inside its own AVX-512
  # intrinsics for uninitialised ones.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized$<SEMICOLON>-Wno-uninitialized>)

# WebAssembly: kernels for SIMD128, which every current browser and Node run,
# each file compiled for it. A module holding them needs SIMD128, so the
# level is not chosen at run time there: a WebAssembly build has it.
set(VEMORA_WASM_KERNELS OFF)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "wasm32" AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(VEMORA_WASM_KERNELS ON)
endif()

# Adds the WebAssembly SIMD128 kernel file of target, kernels/NAME_simd128.cpp,
# when this build has WebAssembly kernels.
function(vemora_wasm_kernels target dir name)
  if(VEMORA_WASM_KERNELS)
    target_compile_definitions(${target} PRIVATE VEMORA_WASM_KERNELS)
    target_sources(${target} PRIVATE ${dir}/${name}_simd128.cpp)
    set_source_files_properties(${dir}/${name}_simd128.cpp PROPERTIES COMPILE_OPTIONS -msimd128)
  endif()
endfunction()

# Adds the kernel files of target, kernels/NAME_{sse2,avx2,avx512}.cpp each
# for its instruction set, when this build has x86 kernels.
function(vemora_x86_kernels target dir name)
  if(NOT VEMORA_X86_KERNELS)
    return()
  endif()
  target_compile_definitions(${target} PRIVATE VEMORA_X86_KERNELS)
  foreach(level sse2 avx2 avx512)
    string(TOUPPER ${level} upper)
    set(file ${dir}/${name}_${level}.cpp)
    target_sources(${target} PRIVATE ${file})
    set_source_files_properties(${file} PROPERTIES COMPILE_OPTIONS
      "${VEMORA_${upper}_OPTIONS};${VEMORA_KERNEL_LOOP_OPTIONS}")
  endforeach()
endfunction()
