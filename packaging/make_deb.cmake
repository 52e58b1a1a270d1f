# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package from a built tree, as dpkg-buildpackage would
# lay it out, with dpkg-deb:
#   cmake -DBUILD_DIR=<build folder> -P make_deb.cmake
# The result is package/vinkora_<version>_<arch>.deb in the build folder.
# Every file's time is the release's date from the changelog, owners are
# root, modes are the usual ones and the archives are sorted, so the same
# tree makes the same bytes.
include("${BUILD_DIR}/packaging/deb_settings.cmake")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed)
  if(failed)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}: ${failed}")
  endif()
endfunction()

set(root "${BUILD_DIR}/package-root")
set(out "${BUILD_DIR}/package")
file(REMOVE_RECURSE "${root}" "${out}")
file(MAKE_DIRECTORY "${out}")
run("${CMAKE_COMMAND}" -E env "DESTDIR=${root}" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr)
# As dh_strip does for a program, and for a shared library.
run("${STRIP}" --remove-section=.comment --remove-section=.note "${root}/usr/${PROGRAM}")
run("${STRIP}" --remove-section=.comment --remove-section=.note --strip-unneeded "${root}/usr/${SOUND_MODULE}")
run(chmod -R u=rwX,go=rX "${root}")

# The libraries' packages, as dpkg-shlibdeps finds them; it wants a
# debian/control to stand in.
set(scratch "${BUILD_DIR}/package-shlibdeps")
file(REMOVE_RECURSE "${scratch}")
file(WRITE "${scratch}/debian/control" "Source: vinkora\n\nPackage: vinkora\nArchitecture: any\n")
execute_process(COMMAND dpkg-shlibdeps -O "-e${root}/usr/${PROGRAM}" "-e${root}/usr/${SOUND_MODULE}"
  WORKING_DIRECTORY "${scratch}" OUTPUT_VARIABLE shlibs OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed OR NOT shlibs MATCHES "^shlibs:Depends=(.+)$")
  message(FATAL_ERROR "dpkg-shlibdeps: ${failed} ${shlibs}")
endif()
set(depends "${CMAKE_MATCH_1}, ${DEPENDS}")
file(REMOVE_RECURSE "${scratch}")

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)

# Installed-Size as dpkg-gencontrol counts it: each file's size in KiB
# rounded up, and one for each folder.
file(GLOB_RECURSE files RELATIVE "${root}" LIST_DIRECTORIES false "${root}/*")
file(GLOB_RECURSE entries RELATIVE "${root}" LIST_DIRECTORIES true "${root}/*")
list(SORT files)
set(kib 0)
set(md5sums "")
foreach(file IN LISTS files)
  file(SIZE "${root}/${file}" size)
  math(EXPR kib "${kib} + (${size} + 1023) / 1024")
  file(MD5 "${root}/${file}" md5)
  string(APPEND md5sums "${md5}  ${file}\n")
endforeach()
list(LENGTH entries all)
list(LENGTH files plain)
math(EXPR kib "${kib} + ${all} - ${plain}")

# The long description: each line indented by one space, an empty line as " .".
string(REGEX REPLACE "\n+$" "" description "${DESCRIPTION}")
string(REPLACE "\n\n" "\n.\n" description "${description}")
string(REPLACE "\n" "\n " description "${description}")
set(control "Package: vinkora
Version: ${VERSION}
Architecture: ${arch}
Maintainer: ${MAINTAINER}
Installed-Size: ${kib}
Depends: ${depends}
Recommends: ${RECOMMENDS}
Section: games
Priority: optional
")
if(NOT HOMEPAGE STREQUAL "")
  string(APPEND control "Homepage: ${HOMEPAGE}\n")
endif()
string(APPEND control "Description: ${SUMMARY}\n ${description}\n")
file(WRITE "${root}/DEBIAN/control" "${control}")
file(WRITE "${root}/DEBIAN/md5sums" "${md5sums}")
run(chmod 0755 "${root}/DEBIAN")
run(chmod 0644 "${root}/DEBIAN/control" "${root}/DEBIAN/md5sums")
run(find "${root}" -exec touch --no-dereference "--date=@${SOURCE_DATE_EPOCH}" {} +)

run("${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH}"
  dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "${root}" "${out}/vinkora_${VERSION}_${arch}.deb")
file(REMOVE_RECURSE "${root}")
