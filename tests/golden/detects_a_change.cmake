# The check must fail, and name the case, when a result differs from the
# table: runs vemora_golden against a copy of the table in which one case's
# pixel hash is changed. GOLDEN is the program, TABLE the table, WORK a
# scratch directory.
file(READ "${TABLE}" table)
string(REGEX MATCH "\nshowcase\\.small +([0-9A-F]+)" line "${table}")
if(NOT line)
  message(FATAL_ERROR "no case showcase.small in ${TABLE}")
endif()
set(hash "${CMAKE_MATCH_1}")
string(SUBSTRING "${hash}" 1 15 rest)
string(SUBSTRING "${hash}" 0 1 first)
if(first STREQUAL "0")
  set(first "1")
else()
  set(first "0")
endif()
string(REPLACE "${line}" "\nshowcase.small ${first}${rest}" changed "${table}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/changed_table.txt" "${changed}")
execute_process(COMMAND "${GOLDEN}" --config detect --table "${WORK}/changed_table.txt" --save "${WORK}/saved"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "vemora_golden exited with ${status}, not 1:\n${out}${err}")
endif()
if(NOT out MATCHES "golden \\[detect\\]: case showcase\\.small \\(showcase 160x120\\) differs from the table"
   OR NOT out MATCHES "1 of [0-9]+ cases differ")
  message(FATAL_ERROR "the message does not name the case:\n${out}")
endif()
if(NOT EXISTS "${WORK}/saved/showcase.small.ppm" OR NOT EXISTS "${WORK}/saved/showcase.small.txt")
  message(FATAL_ERROR "the differing result was not saved in ${WORK}/saved")
endif()
# The saved result is this build's, so explaining it here finds no difference.
execute_process(COMMAND "${GOLDEN}" --config detect --explain "${WORK}/saved" --as other
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out MATCHES "case showcase\\.small .*: the same as in detect \\(as the table\\)")
  message(FATAL_ERROR "explaining the saved result: ${status}\n${out}")
endif()
# Painted in bands, the picture is checked by its pixels just the same.
execute_process(COMMAND "${GOLDEN}" --config detect --table "${WORK}/changed_table.txt" --threads 2
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "vemora_golden --threads 2 exited with ${status}, not 1:\n${out}${err}")
endif()
if(NOT out MATCHES "golden \\[detect, 2 threads\\]: case showcase\\.small \\(showcase 160x120\\) differs from the table"
   OR NOT out MATCHES "1 of [0-9]+ cases differ")
  message(FATAL_ERROR "with --threads 2 the message does not name the case:\n${out}")
endif()
