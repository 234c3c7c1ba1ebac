# Runs Doxygen for the target docs:
#   cmake -DDOXYGEN=... -DDOXYFILE=... -DOUTPUT=... -DINCLUDE=... -P VemoraRunDoxygen.cmake
# It writes the reference afresh, names each warning's header by its real
# path (Doxygen reads the headers through the links of an installation's
# layout, in INCLUDE), and fails on any warning. It also fails on what
# Doxygen 1.9.4 lets pass silently: a header without a \file comment (whose
# macros Doxygen then does not check either) and an undocumented enumerator
# of a public or protected enumeration, which it finds in the XML output.
file(REMOVE_RECURSE ${OUTPUT}/html ${OUTPUT}/xml)
execute_process(COMMAND ${DOXYGEN} ${DOXYFILE}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE warnings)
if(output)
  message(NOTICE "${output}")
endif()

set(count 0)
string(REPLACE ";" "<semicolon>" warnings "${warnings}")
string(REPLACE "\n" ";" lines "${warnings}")
foreach(line IN LISTS lines)
  string(REPLACE "<semicolon>" ";" line "${line}")
  if(line MATCHES "^([^:]+):([0-9]+): (.*)$")
    file(REAL_PATH "${CMAKE_MATCH_1}" file)
    set(line "${file}:${CMAKE_MATCH_2}: ${CMAKE_MATCH_3}")
    math(EXPR count "${count} + 1")
  endif()
  if(NOT line STREQUAL "")
    message(NOTICE "${line}")
  endif()
endforeach()

file(GLOB_RECURSE headers FOLLOW_SYMLINKS ${INCLUDE}/*.h)
foreach(header IN LISTS headers)
  file(READ ${header} text)
  if(NOT text MATCHES "///[ \t]*[\\@]file")
    file(REAL_PATH ${header} file)
    message(NOTICE "${file}:1: warning: the header has no /// \\file comment")
    math(EXPR count "${count} + 1")
  endif()
endforeach()

set(empty "[ \n]*<briefdescription>[ \n]*</briefdescription>[ \n]*<detaileddescription>[ \n]*</detaileddescription>")
file(GLOB compounds ${OUTPUT}/xml/class*.xml ${OUTPUT}/xml/struct*.xml ${OUTPUT}/xml/namespace*.xml)
foreach(compound IN LISTS compounds)
  file(READ ${compound} text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "<memberdef " ";" members "${text}")
  foreach(member IN LISTS members)
    if(member MATCHES "^kind=\"enum\"[^>]*prot=\"(public|protected)\"")
      string(REGEX MATCH "<name>([^<]*)</name>" _ "${member}")
      set(enum ${CMAKE_MATCH_1})
      string(REGEX MATCH "<location file=\"([^\"]*)\" line=\"([0-9]+)\"" _ "${member}")
      set(line ${CMAKE_MATCH_2})
      file(REAL_PATH "${CMAKE_MATCH_1}" file BASE_DIRECTORY ${INCLUDE})
      string(REGEX MATCHALL "<enumvalue [^>]*>[ \n]*<name>[^<]*</name>${empty}" bad "${member}")
      foreach(value IN LISTS bad)
        string(REGEX MATCH "<name>([^<]*)</name>" _ "${value}")
        message(NOTICE "${file}:${line}: warning: enumerator ${CMAKE_MATCH_1} of ${enum} is not documented")
        math(EXPR count "${count} + 1")
      endforeach()
    endif()
  endforeach()
endforeach()

if(NOT status EQUAL 0 OR count GREATER 0)
  message(FATAL_ERROR "Doxygen: ${count} warning(s). Every public type, function, member, "
                      "enumerator, constant and macro needs a /// comment, every header a "
                      "/// \\file comment, and comments must be well formed.")
endif()
