# SPDX-License-Identifier: GPL-3.0-or-later
# The game's install folders as a prefix makes them: Debian's layout of a
# game under /usr, bin/ and the rest beside it under any other prefix; a
# folder left at its default follows a later change of the prefix, one given
# stays; and the launcher's way from its folder to the game and the data.
# One folder configured again and again, without the tests:
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P install_layout.cmake
set(dir "${WORK_DIR}/configured")
file(REMOVE_RECURSE "${dir}")
set(faults "")

# configure(PREFIX [options]): the layout in games, program, data; the
# launcher's own paths in to_program, to_data.
macro(configure prefix)
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${dir}" -DVINKORA_TESTS=OFF
                    "-DCMAKE_INSTALL_PREFIX=${prefix}" ${ARGN}
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE errors)
  if(failed)
    file(REMOVE_RECURSE "${dir}")
    message(FATAL_ERROR "configure for ${prefix} ${ARGN} failed: ${errors}")
  endif()
  foreach(folder IN ITEMS GAMESDIR PROGRAMDIR DATADIR)
    file(STRINGS "${dir}/CMakeCache.txt" line REGEX "^VINKORA_INSTALL_${folder}:")
    string(REGEX REPLACE "^[^=]*=" "" layout_${folder} "${line}")
  endforeach()
  file(STRINGS "${dir}/packaging/launcher/vinkora" line REGEX "^game=")
  string(REGEX REPLACE "^game=\"\\$here/(.*)/vinkora\"$" "\\1" to_program "${line}")
  file(STRINGS "${dir}/packaging/launcher/vinkora" line REGEX "^data=")
  string(REGEX REPLACE "^data=.*cd -- \"\\$here/([^\"]*)\".*$" "\\1" to_data "${line}")
endmacro()

# expect(WHAT launcher-folder program-folder data-folder launcher-to-program launcher-to-data)
function(expect what games program data to_program_wanted to_data_wanted)
  set(got "${layout_GAMESDIR} ${layout_PROGRAMDIR} ${layout_DATADIR} ${to_program} ${to_data}")
  set(wanted "${games} ${program} ${data} ${to_program_wanted} ${to_data_wanted}")
  if(NOT got STREQUAL wanted)
    set(faults "${faults}${what}: ${got}\n  not ${wanted}\n" PARENT_SCOPE)
  endif()
endfunction()

set(debian games lib/games/vinkora share/games/vinkora ../lib/games/vinkora ../share/games/vinkora)
set(other bin lib/vinkora share/vinkora ../lib/vinkora ../share/vinkora)
foreach(case "/usr|debian" "/usr/local|other" "/app|other" "/home/someone/.local|other" "/usr|debian")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 prefix)
  list(GET case 1 layout)
  configure("${prefix}")
  expect("prefix ${prefix}" ${${layout}})
endforeach()

# A folder given is kept through a change of prefix; the others follow it.
configure(/usr -DVINKORA_INSTALL_GAMESDIR=bin)
expect("/usr, the launcher in bin" bin lib/games/vinkora share/games/vinkora ../lib/games/vinkora ../share/games/vinkora)
configure(/opt/vinkora)
expect("/opt/vinkora after that" bin lib/vinkora share/vinkora ../lib/vinkora ../share/vinkora)
file(REMOVE_RECURSE "${dir}")
configure(/usr -DVINKORA_INSTALL_DATADIR=/srv/vinkora-data)
expect("/usr, the data at an absolute path" games lib/games/vinkora /srv/vinkora-data
  ../lib/games/vinkora ../../srv/vinkora-data)
file(REMOVE_RECURSE "${dir}")

if(faults)
  message(FATAL_ERROR "${faults}")
endif()
