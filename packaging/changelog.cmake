# SPDX-License-Identifier: GPL-3.0-or-later
# The release history in one place, packaging/changelog in Debian's format;
# the version, the build's timestamp and the metainfo's releases come from it.
#
#   vinkora_read_changelog(FILE) sets, from the newest entry down:
#     VINKORA_VERSION            the newest version, as written
#     VINKORA_SOURCE_DATE_EPOCH  its date in seconds since 1970, for every
#                                timestamp the package holds
#     VINKORA_RELEASE_DATE       its date as YYYY-MM-DD (UTC)
#     VINKORA_RELEASES_XML       an AppStream <release> element per entry

function(vinkora_changelog_epoch date out)
  execute_process(COMMAND date -u -d "${date}" +%s
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "packaging/changelog: cannot read the date \"${date}\"")
  endif()
  set(${out} "${epoch}" PARENT_SCOPE)
endfunction()

function(vinkora_xml_text text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# An entry's items, one at a time: appended to items_xml, counted, the first
# kept for an entry of one item.
macro(vinkora_changelog_item_done)
  if(NOT item STREQUAL "")
    vinkora_xml_text("${item}" text)
    string(APPEND items_xml "          <li>${text}</li>\n")
    if(count EQUAL 0)
      set(first_xml "${text}")
    endif()
    math(EXPR count "${count} + 1")
    set(item "")
  endif()
endmacro()

function(vinkora_read_changelog file)
  file(STRINGS "${file}" lines ENCODING UTF-8)
  set(releases "")
  set(version "")
  set(newest_version "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^vinkora \\(([^)]+)\\) [^;]+;")
      set(version "${CMAKE_MATCH_1}")
      set(items_xml "")
      set(item "")
      set(count 0)
    elseif(line MATCHES "^  \\* (.*)$")
      vinkora_changelog_item_done()
      set(item "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^    +(.*)$" AND NOT item STREQUAL "")
      string(APPEND item " ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ -- .+>  (.+)$")
      if(version STREQUAL "")
        message(FATAL_ERROR "${file}: a trailer line without its entry")
      endif()
      set(date "${CMAKE_MATCH_1}")
      vinkora_changelog_item_done()
      if(count EQUAL 0)
        message(FATAL_ERROR "${file}: the entry of ${version} says nothing")
      endif()
      vinkora_changelog_epoch("${date}" epoch)
      execute_process(COMMAND date -u -d "@${epoch}" +%Y-%m-%d
        OUTPUT_VARIABLE day OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(newest_version STREQUAL "")
        set(newest_version "${version}")
        set(newest_epoch "${epoch}")
        set(newest_day "${day}")
      endif()
      string(APPEND releases "    <release version=\"${version}\" date=\"${day}\">\n"
        "      <description>\n")
      if(count EQUAL 1)
        string(APPEND releases "        <p>${first_xml}</p>\n")
      else()
        string(APPEND releases "        <ul>\n${items_xml}        </ul>\n")
      endif()
      string(APPEND releases "      </description>\n    </release>\n")
      set(version "")
    endif()
  endforeach()
  if(newest_version STREQUAL "")
    message(FATAL_ERROR "${file}: no entry")
  endif()
  string(REGEX REPLACE "\n$" "" releases "${releases}")
  set(VINKORA_VERSION "${newest_version}" PARENT_SCOPE)
  set(VINKORA_SOURCE_DATE_EPOCH "${newest_epoch}" PARENT_SCOPE)
  set(VINKORA_RELEASE_DATE "${newest_day}" PARENT_SCOPE)
  set(VINKORA_RELEASES_XML "${releases}" PARENT_SCOPE)
endfunction()

# As a script, for a test: cmake -DCHANGELOG=<file> -P changelog.cmake
# prints what it read.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  vinkora_read_changelog("${CHANGELOG}")
  message("version ${VINKORA_VERSION}\nepoch ${VINKORA_SOURCE_DATE_EPOCH}\n"
    "date ${VINKORA_RELEASE_DATE}\n${VINKORA_RELEASES_XML}")
endif()
