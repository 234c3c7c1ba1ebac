# Runs Doxygen for the target docs:
#   cmake -DDOXYGEN=... -DDOXYFILE=... -DOUTPUT=... -DINCLUDE=... -P VemoraRunDoxygen.cmake
# It writes the reference afresh, names each warning's header by its real
# path (Doxygen reads the headers through the links of an installation's
# layout, in INCLUDE), and fails on any warning.
#
# It also fails on what Doxygen 1.9.4 lets pass silently: a header without
# a \file comment (whose macros Doxygen then does not check either), and,
# from the XML output, a public or protected member left without a comment
# that Doxygen does not report: constructors, destructors, defaulted and
# deleted members, enumerators. A member that overrides a documented one
# takes its comment, as in the reference.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${OUTPUT}/html ${OUTPUT}/xml)
execute_process(COMMAND ${DOXYGEN} ${DOXYFILE}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE warnings)
if(output)
  message(NOTICE "${output}")
endif()

set(count 0)
set(reported "")
string(REPLACE ";" "<semicolon>" warnings "${warnings}")
string(REPLACE "\n" ";" lines "${warnings}")
foreach(line IN LISTS lines)
  string(REPLACE "<semicolon>" ";" line "${line}")
  if(line MATCHES "^([^:]+):([0-9]+): (.*)$")
    file(REAL_PATH "${CMAKE_MATCH_1}" file)
    set(line "${file}:${CMAKE_MATCH_2}: ${CMAKE_MATCH_3}")
    list(APPEND reported "${file}:${CMAKE_MATCH_2}")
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

# A member's own descriptions, both empty.
set(empty "<briefdescription>[ \n]*</briefdescription>[ \n]*<detaileddescription>[ \n]*</detaileddescription>")
file(GLOB compounds ${OUTPUT}/xml/class*.xml ${OUTPUT}/xml/struct*.xml ${OUTPUT}/xml/namespace*.xml)
foreach(compound IN LISTS compounds)
  file(READ ${compound} text)
  if(text MATCHES "<compounddef [^>]*prot=\"private\"")
    continue()
  endif()
  string(REGEX MATCH "<compoundname>([^<]*)</compoundname>" _ "${text}")
  set(scope ${CMAKE_MATCH_1})
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "<memberdef " ";" members "${text}")
  list(REMOVE_AT members 0)
  foreach(member IN LISTS members)
    if(NOT member MATCHES "^kind=\"[a-z]+\"[^>]*prot=\"(public|protected)\"")
      continue()
    endif()
    string(REGEX MATCH "<name>([^<]*)</name>" _ "${member}")
    set(name ${CMAKE_MATCH_1})
    string(REGEX MATCH "<location file=\"([^\"]*)\" line=\"([0-9]+)\"" _ "${member}")
    set(line ${CMAKE_MATCH_2})
    file(REAL_PATH "${CMAKE_MATCH_1}" file BASE_DIRECTORY ${INCLUDE})
    set(undocumented "")
    string(REGEX MATCHALL "<enumvalue [^>]*>[ \n]*<name>[^<]*</name>[ \n]*${empty}" values "${member}")
    foreach(value IN LISTS values)
      string(REGEX MATCH "<name>([^<]*)</name>" _ "${value}")
      list(APPEND undocumented "enumerator ${CMAKE_MATCH_1} of ${scope}::${name}")
    endforeach()
    string(REGEX REPLACE "<enumvalue .*</enumvalue>" "" own "${member}")
    if(own MATCHES "${empty}" AND NOT own MATCHES "<reimplements "
       AND NOT "${file}:${line}" IN_LIST reported)
      list(APPEND undocumented "${scope}::${name}")
    endif()
    foreach(what IN LISTS undocumented)
      message(NOTICE "${file}:${line}: warning: ${what} is not documented")
      math(EXPR count "${count} + 1")
    endforeach()
  endforeach()
endforeach()

if(NOT status EQUAL 0 OR count GREATER 0)
  message(FATAL_ERROR "Doxygen: ${count} warning(s). Every public type, function, member, "
                      "enumerator, constant and macro needs a /// comment, every header a "
                      "/// \\file comment, and comments must be well formed.")
endif()
