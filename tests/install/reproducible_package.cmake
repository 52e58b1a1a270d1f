# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the package twice from the same sources, each copy in a folder of
# its own with a build folder of its own, the game only and with the
# distribution's flags and prefix as `./build.sh package` does, and fails
# unless both are the same bytes. The first is kept for lintian:
#   cmake -DSOURCE_DIR=<sources> -DKEEP=<deb> -DJOBS=<n> -DCXX=<compiler> -P reproducible_package.cmake
# The copies are made in a temporary folder outside the source and build
# trees, of the files git lists (committed or not, but not ignored): a glob
# of the folder would take in whatever build folder lies in it, and one
# inside the copy's own destination grows until the disk is full.
execute_process(COMMAND mktemp -d --tmpdir vinkora-reproducible.XXXXXX
  OUTPUT_VARIABLE WORK_DIR OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(failed)
    file(REMOVE_RECURSE "${WORK_DIR}")
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}: ${failed}\n${output}")
  endif()
endfunction()

get_filename_component(keep_dir "${KEEP}" DIRECTORY)
foreach(tree IN ITEMS "${SOURCE_DIR}" "${keep_dir}")
  cmake_path(IS_PREFIX tree "${WORK_DIR}" NORMALIZE inside)
  if(inside)
    file(REMOVE_RECURSE "${WORK_DIR}")
    message(FATAL_ERROR "the temporary folder ${WORK_DIR} lies in ${tree}: set TMPDIR to a folder outside it")
  endif()
endforeach()

execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --show-toplevel
  RESULT_VARIABLE outside OUTPUT_QUIET ERROR_QUIET)
if(outside)
  file(REMOVE_RECURSE "${WORK_DIR}")
  message("test tool missing: git's list of the source files (${SOURCE_DIR} is no git checkout)")
  return()
endif()
set(copies "${WORK_DIR}/one/vinkora" "${WORK_DIR}/a second folder/deeper/vinkora-copy")
set(builds "build" "another-build")
foreach(copy IN LISTS copies)
  file(MAKE_DIRECTORY "${copy}")
  run(sh -c "git -C \"$1\" ls-files -z -co --exclude-standard | (cd \"$1\" && tar --null -T - -cf -) | tar -xf - -C \"$2\""
    sh "${SOURCE_DIR}" "${copy}")
endforeach()

set(debs "")
foreach(index 0 1)
  list(GET copies ${index} copy)
  list(GET builds ${index} build)
  set(dir "${copy}/${build}")
  run("${CMAKE_COMMAND}" -S "${copy}" -B "${dir}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVINKORA_TESTS=OFF
    -DVINKORA_DISTRIBUTION_FLAGS=ON -DCMAKE_INSTALL_PREFIX=/usr "-DCMAKE_CXX_COMPILER=${CXX}")
  run("${CMAKE_COMMAND}" --build "${dir}" -j ${JOBS})
  run("${CMAKE_COMMAND}" --build "${dir}" --target deb)
  file(GLOB deb "${dir}/package/vinkora_*.deb")
  list(LENGTH deb count)
  if(NOT count EQUAL 1)
    file(REMOVE_RECURSE "${WORK_DIR}")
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
  file(REMOVE_RECURSE "${WORK_DIR}")
  message(FATAL_ERROR "the two builds differ (${one}, ${two}); the files whose sums differ "
    "(none: the archives themselves):\n${differing}")
endif()
# Debian's layout for a game: the launcher where its PATH has the games.
execute_process(COMMAND dpkg-deb -c "${first}" OUTPUT_VARIABLE listing)
if(NOT listing MATCHES " \\./usr/games/vinkora\n" OR NOT listing MATCHES " \\./usr/lib/games/vinkora/vinkora\n")
  file(REMOVE_RECURSE "${WORK_DIR}")
  message(FATAL_ERROR "the package has not Debian's layout of a game:\n${listing}")
endif()
file(MAKE_DIRECTORY "${keep_dir}")
file(COPY_FILE "${first}" "${KEEP}")
file(REMOVE_RECURSE "${WORK_DIR}")
message("both builds: ${one}")
