# SPDX-License-Identifier: GPL-3.0-or-later
# The upstream as a distribution takes it: a copy of the sources with the
# smallest debian/ a maintainer writes (debhelper 13, `dh $@
# --buildsystem=cmake` and no override), built by dpkg-buildpackage with its
# tests (dh_auto_test runs ctest in debhelper's own build folder), in a
# temporary folder outside the source and build trees. The binary package
# has Debian's layout of a game, and lintian finds no error and no warning:
#   cmake -DSOURCE_DIR=<sources> -DBUILD_DIR=<build> -DJOBS=<n> [-DLINTIAN=<lintian>] -P debian_build.cmake
include("${CMAKE_CURRENT_LIST_DIR}/source_copy.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../../packaging/changelog.cmake")
vinkora_has_source_list(listed "${SOURCE_DIR}")
if(NOT listed)
  message("test tool missing: git's list of the source files (${SOURCE_DIR} is no git checkout)")
  return()
endif()
vinkora_read_changelog("${SOURCE_DIR}/packaging/changelog")
vinkora_scratch_folder(work vinkora-debian "${SOURCE_DIR}" "${BUILD_DIR}")
set(tree "${work}/vinkora-${VINKORA_VERSION}")
vinkora_copy_sources("${SOURCE_DIR}" "${tree}")

file(WRITE "${tree}/debian/source/format" "3.0 (native)\n")
file(WRITE "${tree}/debian/rules" "#!/usr/bin/make -f\n%:\n\tdh $@ --buildsystem=cmake\n")
file(CHMOD "${tree}/debian/rules" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
file(WRITE "${tree}/debian/control" "Source: vinkora
Section: games
Priority: optional
Maintainer: A Maintainer <maintainer@example.org>
Build-Depends: debhelper-compat (= 13), cmake, pkg-config, qt6-base-dev, libfontconfig-dev, libsdl2-dev,
 libsdl2-mixer-dev, libfluidsynth-dev, libgtest-dev, libgmock-dev, libxcb1-dev
Standards-Version: 4.6.2
Rules-Requires-Root: no

Package: vinkora
Architecture: any
Depends: \${shlibs:Depends}, \${misc:Depends}, timgm6mb-soundfont, fonts-wine, fonts-liberation2
Description: card-pairs memory game in Lithuanian
 Forty-eight cards lie face down, twenty-four pairs of small pictures. Turn
 two cards a turn and find every pair before the points run out.
")
string(TIMESTAMP now "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${tree}/debian/changelog" "vinkora (${VINKORA_VERSION}) unstable; urgency=medium

  * The upstream as it is.

 -- A Maintainer <maintainer@example.org>  ${now}
")
file(WRITE "${tree}/debian/copyright" "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: vinkora

Files: *
Copyright: 2026-2027 Vinkora developers
License: GPL-3+
 This program is free software: you can redistribute it and/or modify
 it under the terms of the GNU General Public License as published by
 the Free Software Foundation, either version 3 of the License, or
 (at your option) any later version.
 .
 On Debian systems, the complete text of the GNU General Public License
 version 3 can be found in \"/usr/share/common-licenses/GPL-3\".
")

# As a build machine has it: the distribution's compiler, no launcher of ours.
string(TIMESTAMP started "%s")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=CMAKE_CXX_COMPILER_LAUNCHER
    --unset=CMAKE_C_COMPILER_LAUNCHER --unset=CMAKE_BUILD_TYPE "DEB_BUILD_OPTIONS=parallel=${JOBS}"
    dpkg-buildpackage -us -uc -b
  WORKING_DIRECTORY "${tree}" RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(TIMESTAMP ended "%s")
math(EXPR seconds "${ended} - ${started}")
file(WRITE "${BUILD_DIR}/debian-build.log" "${output}")
if(failed)
  vinkora_fail("dpkg-buildpackage failed (${failed}) after ${seconds} s; the log: ${BUILD_DIR}/debian-build.log")
endif()
string(REGEX MATCH "[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+" tested "${output}")
message("dpkg-buildpackage: ${seconds} s; ${tested}")
if(tested STREQUAL "")
  vinkora_fail("dh_auto_test ran no tests; the log: ${BUILD_DIR}/debian-build.log")
endif()

file(GLOB debs "${work}/vinkora_*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  vinkora_fail("not one package: ${debs}")
endif()
execute_process(COMMAND dpkg-deb -c "${debs}" OUTPUT_VARIABLE listing)
if(NOT listing MATCHES " \\./usr/games/vinkora\n" OR NOT listing MATCHES " \\./usr/lib/games/vinkora/vinkora\n")
  vinkora_fail("the package has not Debian's layout of a game:\n${listing}")
endif()
if(LINTIAN)
  file(GLOB changes "${work}/vinkora_*.changes")
  execute_process(COMMAND "${LINTIAN}" --fail-on error,warning "${changes}"
    RESULT_VARIABLE failed OUTPUT_VARIABLE tags ERROR_VARIABLE errors)
  message("lintian:\n${tags}")
  if(failed)
    vinkora_fail("lintian: ${failed}\n${tags}${errors}")
  endif()
endif()
file(REMOVE_RECURSE "${work}")
