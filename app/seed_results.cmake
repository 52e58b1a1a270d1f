# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DDIR=<game folder> -DFRESH=<fresh result files' folder> -P seed_results.cmake
# A game folder starts as a fresh install does: no result waiting and the
# reset table of the best five, so the first start reports no missing file.
# Result files already there are the player's and stay as they are.
foreach(name vinkora.dat vinkora.bst)
  if(NOT EXISTS "${DIR}/${name}")
    file(COPY_FILE "${FRESH}/${name}" "${DIR}/${name}")
  endif()
endforeach()
