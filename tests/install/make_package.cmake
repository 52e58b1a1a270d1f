# Builds the Debian package afresh for the package tests:
#   cmake -DBUILD_DIR=<build folder> -P make_package.cmake
file(REMOVE_RECURSE "${BUILD_DIR}/package")
execute_process(COMMAND "${CMAKE_CPACK_COMMAND}" --config "${BUILD_DIR}/CPackConfig.cmake"
  WORKING_DIRECTORY "${BUILD_DIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${result}")
endif()
