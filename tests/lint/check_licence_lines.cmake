# SPDX-License-Identifier: GPL-3.0-or-later
# Fails listing every file of FILES (a ;-list) whose first lines do not say
# its licence: the GPL, or CC0 for the metadata that software centres copy.
set(missing)
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" head LIMIT_COUNT 3)
  if(NOT head MATCHES "SPDX-License-Identifier: (GPL-3\\.0-or-later|CC0-1\\.0)")
    list(APPEND missing "${file}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " listed)
  message(FATAL_ERROR "no licence line in:\n  ${listed}")
endif()
