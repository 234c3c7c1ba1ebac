# The picture check's own test: with one peer's canvases painting nothing,
# the benchmark must fail every one of them, on every row that library takes
# part in, fail no other, and exit with status 1.
#   cmake -DBENCH=path -DLIBRARY=name -DROWS=count -P blank_peer_fails.cmake
execute_process(COMMAND ${BENCH} --side 64 --repetitions 1 --blank ${LIBRARY}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 1)
  message(FATAL_ERROR "expected exit status 1 with ${LIBRARY} painting nothing, got ${status}")
endif()
# A timed line: "  LIBRARY technique   time ms   ratio   difference[  FAILED...]".
string(REGEX MATCHALL "\n  ${LIBRARY} [^\n]* ms [^\n]*" timed "${output}")
string(REGEX MATCHALL "\n  ${LIBRARY} [^\n]* ms [^\n]*FAILED: beyond the bound" failed "${output}")
string(REGEX MATCHALL "FAILED: beyond the bound" any "${output}")
list(LENGTH timed timed_count)
list(LENGTH failed failed_count)
list(LENGTH any any_count)
if(timed_count LESS ROWS)
  message(FATAL_ERROR "expected ${LIBRARY} on at least ${ROWS} rows, found ${timed_count} of its canvases")
endif()
if(NOT failed_count EQUAL timed_count)
  message(FATAL_ERROR "${failed_count} of ${LIBRARY}'s ${timed_count} blank canvases failed the picture check")
endif()
if(NOT any_count EQUAL failed_count)
  message(FATAL_ERROR "a library other than ${LIBRARY} failed its picture check")
endif()
