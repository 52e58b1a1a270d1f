# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the package twice from the same sources, each copy in a folder of
# its own with a build folder of its own, the game only and with the
# distribution's flags and prefix as `./build.sh package` does, and fails
# unless both are the same bytes. The first is kept for lintian:
#   cmake -DSOURCE_DIR=<sources> -DKEEP=<deb> -DJOBS=<n> -DCXX=<compiler> -P reproducible_package.cmake
# The copies are made in a temporary folder outside the source and build
# trees, of the files git lists (source_copy.cmake).
include("${CMAKE_CURRENT_LIST_DIR}/source_copy.cmake")
get_filename_component(keep_dir "${KEEP}" DIRECTORY)
vinkora_has_source_list(listed "${SOURCE_DIR}")
if(NOT listed)
  message("test tool missing: git's list of the source files (${SOURCE_DIR} is no git checkout)")
  return()
endif()
vinkora_scratch_folder(WORK_DIR vinkora-reproducible "${SOURCE_DIR}" "${keep_dir}")
set(copies "${WORK_DIR}/one/vinkora" "${WORK_DIR}/a second folder/deeper/vinkora-copy")
set(builds "build" "another-build")
foreach(copy IN LISTS copies)
  vinkora_copy_sources("${SOURCE_DIR}" "${copy}")
endforeach()

set(debs "")
foreach(index 0 1)
  list(GET copies ${index} copy)
  list(GET builds ${index} build)
  set(dir "${copy}/${build}")
  vinkora_run("${CMAKE_COMMAND}" -S "${copy}" -B "${dir}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVINKORA_TESTS=OFF
    -DVINKORA_DISTRIBUTION_FLAGS=ON -DCMAKE_INSTALL_PREFIX=/usr "-DCMAKE_CXX_COMPILER=${CXX}")
  vinkora_run("${CMAKE_COMMAND}" --build "${dir}" -j ${JOBS})
  vinkora_run("${CMAKE_COMMAND}" --build "${dir}" --target deb)
  file(GLOB deb "${dir}/package/vinkora_*.deb")
  list(LENGTH deb count)
  if(NOT count EQUAL 1)
    vinkora_fail("no single package in ${dir}/package: ${deb}")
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
  vinkora_fail("the two builds differ (${one}, ${two}); the files whose sums differ "
    "(none: the archives themselves):\n${differing}")
endif()
# Debian's layout for a game: the launcher where its PATH has the games.
execute_process(COMMAND dpkg-deb -c "${first}" OUTPUT_VARIABLE listing)
if(NOT listing MATCHES " \\./usr/games/vinkora\n" OR NOT listing MATCHES " \\./usr/lib/games/vinkora/vinkora\n")
  vinkora_fail("the package has not Debian's layout of a game:\n${listing}")
endif()
file(MAKE_DIRECTORY "${keep_dir}")
file(COPY_FILE "${first}" "${KEEP}")
file(REMOVE_RECURSE "${WORK_DIR}")
message("both builds: ${one}")
