# SPDX-License-Identifier: GPL-3.0-or-later
# What the tests that build from a copy of the sources share:
#   vinkora_scratch_folder(OUT NAME TREE...)  a new temporary folder outside every TREE
#   vinkora_copy_sources(SOURCE DEST)         git's list of the sources (committed or not,
#                                             not ignored) copied into DEST
#   vinkora_run(COMMAND...)                   the command, which must succeed
# A glob of the source folder would take in whatever build folder lies in
# it, and one inside the copy's own destination grows until the disk is
# full. Every failure removes the scratch folder first (VINKORA_SCRATCH).
function(vinkora_scratch_folder out name)
  execute_process(COMMAND mktemp -d --tmpdir ${name}.XXXXXX
    OUTPUT_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  foreach(tree IN LISTS ARGN)
    cmake_path(IS_PREFIX tree "${folder}" NORMALIZE inside)
    if(inside)
      file(REMOVE_RECURSE "${folder}")
      message(FATAL_ERROR "the temporary folder ${folder} lies in ${tree}: set TMPDIR to a folder outside it")
    endif()
  endforeach()
  set(VINKORA_SCRATCH "${folder}" PARENT_SCOPE)
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

function(vinkora_fail)
  if(VINKORA_SCRATCH)
    file(REMOVE_RECURSE "${VINKORA_SCRATCH}")
  endif()
  message(FATAL_ERROR ${ARGN})
endfunction()

function(vinkora_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(failed)
    list(JOIN ARGN " " command)
    string(LENGTH "${output}" length)
    if(length GREATER 20000)
      math(EXPR from "${length} - 20000")
      string(SUBSTRING "${output}" ${from} -1 output)
    endif()
    vinkora_fail("${command}: ${failed}\n${output}")
  endif()
endfunction()

# Outside a git checkout there is no list to copy: the caller skips.
function(vinkora_copy_sources source dest)
  file(MAKE_DIRECTORY "${dest}")
  vinkora_run(sh -c "git -C \"$1\" ls-files -z -co --exclude-standard | (cd \"$1\" && tar --null -T - -cf -) | tar -xf - -C \"$2\""
    sh "${source}" "${dest}")
endfunction()

# True when SOURCE is a git checkout, whose list of files the copy takes.
function(vinkora_has_source_list out source)
  execute_process(COMMAND git -C "${source}" rev-parse --show-toplevel RESULT_VARIABLE outside OUTPUT_QUIET ERROR_QUIET)
  if(outside)
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()
