# Fails listing every file of FILES (a ;-list) whose first lines do not say
# its licence.
set(missing)
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" head LIMIT_COUNT 3)
  if(NOT head MATCHES "SPDX-License-Identifier: GPL-3\\.0-or-later")
    list(APPEND missing "${file}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " listed)
  message(FATAL_ERROR "no licence line in:\n  ${listed}")
endif()
