# SPDX-License-Identifier: GPL-3.0-or-later
# lintian on the package: no error and no warning, and of the informational
# tags none that says a hardening flag is missing (bindnow is one), but for
# fortify-functions, which lintian guesses from the symbols alone.
#   cmake -DLINTIAN=<lintian> -DDEB=<package> -P lintian_test.cmake
execute_process(COMMAND "${LINTIAN}" --fail-on error,warning --display-info "${DEB}"
  RESULT_VARIABLE failed OUTPUT_VARIABLE tags ERROR_VARIABLE errors)
message("${tags}")
if(failed)
  message(FATAL_ERROR "lintian: ${failed}\n${errors}")
endif()
string(REGEX MATCHALL "hardening-[a-z-]+" hardening "${tags}")
list(REMOVE_ITEM hardening hardening-no-fortify-functions)
if(hardening)
  message(FATAL_ERROR "built without the distribution's hardening: ${hardening}")
endif()
