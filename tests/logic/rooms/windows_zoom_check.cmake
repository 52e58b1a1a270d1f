# SPDX-License-Identifier: GPL-3.0-or-later
# The game's windows speak 1x pixels: the zoom is the
# toolkit's. Fails on any source of ui/windows that scales a length by the
# zoom itself (Zoomed(), the factor, a product with it, the device pixel
# ratio) or uses the zoom for anything but telling it a window's size.
# Run as: cmake -DWINDOWS_DIR=<ui/windows> -P windows_zoom_check.cmake
file(GLOB_RECURSE sources "${WINDOWS_DIR}/*.cpp" "${WINDOWS_DIR}/*.h")
if(NOT sources)
  message(FATAL_ERROR "no sources in ${WINDOWS_DIR}")
endif()
set(faults "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REPLACE "Zoom::instance().addWindow(" "" rest "${line}")
    if(rest MATCHES "Zoom::|Zoomed[ \t]*\\(|factor[ \t]*\\(\\)|[*/][ \t]*[A-Za-z_.>()-]*[Ff]actor|[Ff]actor[A-Za-z_]*[ \t]*[*/]|devicePixelRatio")
      file(RELATIVE_PATH name "${WINDOWS_DIR}" "${source}")
      string(APPEND faults "\n  ${name}:${number}: ${line}")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "zoom arithmetic in ui/windows:${faults}")
endif()
