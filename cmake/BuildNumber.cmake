# Writes the version header at every build: the project version and the build number, which is
# the commit count of the checkout. The header is rewritten only when a value changed, so a build
# without new commits recompiles nothing. Outside a checkout, or without git, the build number
# is empty unless KORVALEN_BUILD_NUMBER was given at configure time.
# In: VERSION, SOURCE_DIR, OUTPUT, GIT_EXECUTABLE (may be empty), BUILD_NUMBER (may be empty).
if(NOT BUILD_NUMBER AND GIT_EXECUTABLE)
  execute_process(
    COMMAND "${GIT_EXECUTABLE}" rev-list --count HEAD
    WORKING_DIRECTORY "${SOURCE_DIR}"
    OUTPUT_VARIABLE count
    RESULT_VARIABLE result
    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(result EQUAL 0 AND count MATCHES "^[0-9]+$")
    set(BUILD_NUMBER "${count}")
  endif()
endif()
if(NOT BUILD_NUMBER MATCHES "^[0-9]*$")
  message(WARNING "Ignoring build number '${BUILD_NUMBER}': only digits are allowed")
  set(BUILD_NUMBER "")
endif()
string(CONCAT content "#pragma once\n// Written by cmake/BuildNumber.cmake at build time; do not edit.\n"
               "#define KORVALEN_VERSION \"${VERSION}\"\n#define KORVALEN_BUILD_NUMBER \"${BUILD_NUMBER}\"\n")
set(existing "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" existing)
endif()
if(NOT existing STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
