# One static library per source folder. Sources are globbed so that adding a class pair needs no
# edit here; CONFIGURE_DEPENDS re-globs on every build.
#   korvalen_library(name [DIR folder] [EXCLUDE class...] [CLASSES class...] LINKS ...)
# CLASSES takes only the named class pairs (paths from the source root, without extension);
# EXCLUDE leaves them out of the folder's glob.
function(korvalen_library name)
  cmake_parse_arguments(ARG "" "DIR" "LINKS;EXCLUDE;CLASSES" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${name})
  endif()
  if(ARG_CLASSES)
    set(sources "")
    foreach(class ${ARG_CLASSES})
      list(APPEND sources ${CMAKE_SOURCE_DIR}/${class}.cpp ${CMAKE_SOURCE_DIR}/${class}.h)
    endforeach()
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.h)
    foreach(class ${ARG_EXCLUDE})
      list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${class}.cpp ${CMAKE_SOURCE_DIR}/${class}.h)
    endforeach()
  endif()
  # The program's entry is not part of the library that tests link.
  list(FILTER sources EXCLUDE REGEX "/shell/main\\.cpp$")
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(korvalen_${name} STATIC ${sources})
  target_include_directories(korvalen_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(korvalen_${name} PUBLIC ${ARG_LINKS})
endfunction()
