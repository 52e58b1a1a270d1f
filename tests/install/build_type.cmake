# SPDX-License-Identifier: GPL-3.0-or-later
# What a build configured without a build type builds, and that a build type
# given wins: the game configured into fresh folders, without its tests.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P build_type.cmake
function(configured_build_type out)
  set(dir "${WORK_DIR}/configured")
  file(REMOVE_RECURSE "${dir}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${dir}" -DVINKORA_TESTS=OFF ${ARGN}
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "configure ${ARGN} failed: ${errors}")
  endif()
  file(STRINGS "${dir}/CMakeCache.txt" line REGEX "^CMAKE_BUILD_TYPE:")
  string(REGEX REPLACE "^[^=]*=" "" type "${line}")
  set(${out} "${type}" PARENT_SCOPE)
  file(REMOVE_RECURSE "${dir}")
endfunction()

foreach(case "RelWithDebInfo|" "Debug|-DCMAKE_BUILD_TYPE=Debug" "None|-DCMAKE_BUILD_TYPE=None")
  string(REPLACE "|" ";" case "${case}")
  list(POP_FRONT case expected)
  # The environment may name a build type of its own; each case names its own or none.
  unset(ENV{CMAKE_BUILD_TYPE})
  configured_build_type(type ${case})
  if(NOT type STREQUAL expected)
    message(FATAL_ERROR "configured with '${case}': the build type is '${type}', not '${expected}'")
  endif()
endforeach()
