# SPDX-License-Identifier: GPL-3.0-or-later
# The release history as the build reads it, from a changelog of two
# entries: the newest one's version and date (an offset from UTC taken into
# account), and a release of each, the newest first, with its items and
# their continued lines, XML's special characters escaped.
#   cmake -DSOURCE_DIR=<sources> -P changelog_test.cmake
include("${SOURCE_DIR}/packaging/changelog.cmake")

set(changelog "${CMAKE_CURRENT_BINARY_DIR}/changelog_test.changelog")
file(WRITE "${changelog}" [[vinkora (1.1) unstable; urgency=medium

  * Keys for a new game & for the end;
    a manual page that names them.
  * A <licence>.

 -- Vinkora developers <vinkora@example.org>  Sat, 02 Jan 2027 01:30:00 +0200

vinkora (1.0) unstable; urgency=medium

  * The first release.

 -- Vinkora developers <vinkora@example.org>  Tue, 22 Dec 2026 12:00:00 +0000
]])
vinkora_read_changelog("${changelog}")
file(REMOVE "${changelog}")

set(releases [[    <release version="1.1" date="2027-01-01">
      <description>
        <ul>
          <li>Keys for a new game &amp; for the end; a manual page that names them.</li>
          <li>A &lt;licence&gt;.</li>
        </ul>
      </description>
    </release>
    <release version="1.0" date="2026-12-22">
      <description>
        <p>The first release.</p>
      </description>
    </release>]])
set(faults "")
foreach(check "VINKORA_VERSION=1.1" "VINKORA_SOURCE_DATE_EPOCH=1798846200" "VINKORA_RELEASE_DATE=2027-01-01")
  string(REGEX REPLACE "=.*" "" name "${check}")
  string(REGEX REPLACE "^[^=]*=" "" wanted "${check}")
  if(NOT "${${name}}" STREQUAL "${wanted}")
    string(APPEND faults "${name} is \"${${name}}\", not \"${wanted}\"\n")
  endif()
endforeach()
if(NOT VINKORA_RELEASES_XML STREQUAL releases)
  string(APPEND faults "the releases are\n${VINKORA_RELEASES_XML}\nnot\n${releases}\n")
endif()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
