# One static library per source folder. Sources are globbed so that adding a class pair needs no
# edit here; CONFIGURE_DEPENDS re-globs on every build.
function(korvalen_library name)
  cmake_parse_arguments(ARG "" "DIR" "LINKS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${name})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.h)
  # The program's entry is not part of the library that tests link.
  list(FILTER sources EXCLUDE REGEX "/shell/main\\.cpp$")
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(korvalen_${name} STATIC ${sources})
  target_include_directories(korvalen_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(korvalen_${name} PUBLIC ${ARG_LINKS})
endfunction()
