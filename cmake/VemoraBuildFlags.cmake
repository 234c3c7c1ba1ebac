# Compiler settings of the project's own targets. Nothing here is global:
# targets take what they need.

# Colour channels are truncated results of double arithmetic in a fixed order:
# no contraction into fused multiply-adds, no fast-math reassociation. The
# raster library carries these to everything that links it, consumers
# included, whose inlined code could otherwise be compiled differently.
set(VEMORA_EXACT_MATH_OPTIONS
  $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang,AppleClang>:-ffp-contract=off$<SEMICOLON>-fno-fast-math>
  $<$<COMPILE_LANG_AND_ID:CXX,MSVC>:/fp:precise>)

# Warnings for the project's own sources only; never exported.
add_library(vemora_warnings INTERFACE)
target_compile_options(vemora_warnings INTERFACE
  $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang,AppleClang>:-Wall;-Wextra;-Wpedantic>
  $<$<AND:$<BOOL:${VEMORA_WERROR}>,$<COMPILE_LANG_AND_ID:CXX,GNU,Clang,AppleClang>>:-Werror>)

# Every project target: C++20 without compiler extensions, and warnings.
function(vemora_target_defaults target)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:vemora_warnings>)
endfunction()
