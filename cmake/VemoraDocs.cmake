# The reference documentation: Doxygen over the installed headers, the
# generated version.h and export.h included, written as HTML to
# <build>/docs/html by `cmake --build --preset default --target docs`. Not
# part of the default build; without Doxygen the target does not exist. Any
# warning (an undocumented public name among them) fails the target.
find_package(Doxygen 1.9.4 QUIET)
if(NOT TARGET Doxygen::doxygen)
  message(STATUS "Vemora: Doxygen not found, so no target docs")
  return()
endif()

# Doxygen reads the headers through links laid out as an installation has
# them, include/vemora/..., so the reference shows one tree of headers named
# as a program includes them. The links are to the libraries' folders, so a
# header added to one is documented without configuring again.
set(VEMORA_DOCS_OUTPUT ${PROJECT_BINARY_DIR}/docs)
set(VEMORA_DOCS_INCLUDE ${VEMORA_DOCS_OUTPUT}/include)
file(REMOVE_RECURSE ${VEMORA_DOCS_INCLUDE})
file(MAKE_DIRECTORY ${VEMORA_DOCS_INCLUDE}/vemora)
foreach(root IN ITEMS ${PROJECT_SOURCE_DIR}/raster/include ${PROJECT_SOURCE_DIR}/effects/include
                      ${PROJECT_SOURCE_DIR}/showcase/include ${PROJECT_BINARY_DIR}/include)
  file(GLOB entries LIST_DIRECTORIES true ${root}/vemora/*)
  foreach(entry IN LISTS entries)
    get_filename_component(name ${entry} NAME)
    file(CREATE_LINK ${entry} ${VEMORA_DOCS_INCLUDE}/vemora/${name} SYMBOLIC COPY_ON_ERROR)
  endforeach()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${VEMORA_DOCS_OUTPUT}/Doxyfile @ONLY)

add_custom_target(docs
  COMMAND ${CMAKE_COMMAND} -DDOXYGEN=$<TARGET_FILE:Doxygen::doxygen>
          -DDOXYFILE=${VEMORA_DOCS_OUTPUT}/Doxyfile -DOUTPUT=${VEMORA_DOCS_OUTPUT}
          -DINCLUDE=${VEMORA_DOCS_INCLUDE} -P ${PROJECT_SOURCE_DIR}/cmake/VemoraRunDoxygen.cmake
  WORKING_DIRECTORY ${VEMORA_DOCS_OUTPUT}
  COMMENT "Reference documentation in ${VEMORA_DOCS_OUTPUT}/html/index.html"
  VERBATIM)
