# cmake -DDIR=<game folder> -P seed_results.cmake
# A game folder starts as a fresh install does: no result waiting and the
# reset table of the best five, so the first start reports no missing file.
# Result files already there are the player's and stay as they are.
string(ASCII 254 zh)  # ž in Windows-1257
string(ASCII 13 10 line_end)
if(NOT EXISTS "${DIR}/vinkora.dat")
  file(WRITE "${DIR}/vinkora.dat" "")
endif()
if(NOT EXISTS "${DIR}/vinkora.bst")
  string(REPEAT "ne${zh}inomas${line_end}0${line_end}0${line_end}" 5 table)
  file(WRITE "${DIR}/vinkora.bst" "${table}")
endif()
