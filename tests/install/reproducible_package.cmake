# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the package twice from the same sources, each copy in a folder of
# its own with a build folder of its own, the game only and with the
# distribution's flags as `./build.sh package` does, and fails unless both
# are the same bytes. The first is kept for lintian:
#   cmake -DSOURCE_DIR=<sources> -DWORK_DIR=<scratch folder> -DKEEP=<deb> -DJOBS=<n> -DCXX=<compiler>
#     -P reproducible_package.cmake
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(failed)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}: ${failed}\n${output}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
# The sources as they stand, committed or not, without any build folder:
# what git knows and does not ignore, or outside a checkout everything but
# the build folders.
set(copies "${WORK_DIR}/one/vinkora" "${WORK_DIR}/a second folder/deeper/vinkora-copy")
set(builds "build" "another-build")
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --is-inside-work-tree
  RESULT_VARIABLE outside OUTPUT_QUIET ERROR_QUIET)
foreach(copy IN LISTS copies)
  file(MAKE_DIRECTORY "${copy}")
  if(NOT outside)
    run(sh -c "git -C \"$1\" ls-files -z -co --exclude-standard | (cd \"$1\" && tar --null -T - -cf -) | tar -xf - -C \"$2\""
      sh "${SOURCE_DIR}" "${copy}")
  else()
    run(sh -c "cd \"$1\" && tar --exclude=./build* --exclude=./.git -cf - . | tar -xf - -C \"$2\"" sh "${SOURCE_DIR}" "${copy}")
  endif()
endforeach()

set(debs "")
foreach(index 0 1)
  list(GET copies ${index} copy)
  list(GET builds ${index} build)
  set(dir "${copy}/${build}")
  run("${CMAKE_COMMAND}" -S "${copy}" -B "${dir}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVINKORA_TESTS=OFF
    -DVINKORA_DISTRIBUTION_FLAGS=ON "-DCMAKE_CXX_COMPILER=${CXX}")
  run("${CMAKE_COMMAND}" --build "${dir}" -j ${JOBS})
  run("${CMAKE_COMMAND}" --build "${dir}" --target deb)
  file(GLOB deb "${dir}/package/vinkora_*.deb")
  list(LENGTH deb count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "no single package in ${dir}/package: ${deb}")
  endif()
  list(APPEND debs "${deb}")
endforeach()

list(GET debs 0 first)
list(GET debs 1 second)
file(SHA256 "${first}" one)
file(SHA256 "${second}" two)
if(NOT one STREQUAL two)
  # Which files differ, by the packages' own sums, to start the search.
  execute_process(COMMAND dpkg-deb -I "${first}" md5sums OUTPUT_VARIABLE sums_one)
  execute_process(COMMAND dpkg-deb -I "${second}" md5sums OUTPUT_VARIABLE sums_two)
  string(REPLACE "\n" ";" sums_one "${sums_one}")
  string(REPLACE "\n" ";" sums_two "${sums_two}")
  set(differing "${sums_one}")
  list(REMOVE_ITEM differing ${sums_two})
  list(JOIN differing "\n" differing)
  message(FATAL_ERROR "the two builds differ (${one}, ${two}); the files whose sums differ "
    "(none: the archives themselves):\n${differing}")
endif()
get_filename_component(keep_dir "${KEEP}" DIRECTORY)
file(MAKE_DIRECTORY "${keep_dir}")
file(COPY_FILE "${first}" "${KEEP}")
file(REMOVE_RECURSE "${WORK_DIR}")
message("both builds: ${one}")
