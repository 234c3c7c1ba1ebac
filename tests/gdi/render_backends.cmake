# vemora-render with --backend raster and --backend gdi must write the same
# PNG and the same trace. RENDER is the program, EMULATOR what runs it (may
# be empty), SOURCE what is painted, WORK a scratch folder. File names are
# relative: the Windows build reads a leading '/' as an option.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(SOURCE STREQUAL "showcase")
  set(args showcase)
elseif(SOURCE STREQUAL "showcase-update")
  set(args showcase --size 400x300 --update-rect 50,40,330,2147483647)
else()
  file(WRITE ${WORK}/calls.txt
    "FillGradient 0 0 96 80 0x6464FF 0xFF6464 3\n"
    "DrawFrame -5 4 90 70 0x102030 0xFFFFFF 0xC8C8FF 0x80808080 6 1\n"
    "DrawLine 3 77 91 2 0xFFFFFFFF\n"
    "FillInterlacedGradient 10 10 60 50 0x010203 0xFEFDFC 0x00FF00 0xFF0000 4\n"
    "LightenPixels 20 20 70 60 40\n"
    "DesaturatePixels -1000 30 2147483647 45 -60\n")
  set(args script calls.txt --size 96x80 --update-rect 2,3,90,75)
endif()
foreach(backend raster gdi)
  execute_process(
    COMMAND ${EMULATOR} ${RENDER} ${args} --backend ${backend} --trace ${backend}.txt -o ${backend}.png
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "--backend ${backend} exited with ${status}: ${errors}")
  endif()
endforeach()
file(SIZE ${WORK}/gdi.png png_size)
file(STRINGS ${WORK}/gdi.txt trace_lines)
list(LENGTH trace_lines trace_count)
if(png_size LESS 60 OR trace_count LESS 5)
  message(FATAL_ERROR "the GDI backend wrote ${png_size} bytes of PNG and ${trace_count} trace lines")
endif()
foreach(output png txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/raster.${output} ${WORK}/gdi.${output}
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "raster.${output} and gdi.${output} differ (in ${WORK})")
  endif()
endforeach()
message(STATUS "${SOURCE}: same PNG (${png_size} bytes) and trace (${trace_count} operations) from both backends")
