# The game's windows speak the definition's pixels: the zoom is the
# toolkit's. Fails on any source of ui/windows that scales a length by the
# zoom itself (Zoomed(), the factor, or a product with it).
# Run as: cmake -DWINDOWS_DIR=<ui/windows> -P windows_zoom_check.cmake
file(GLOB sources "${WINDOWS_DIR}/*.cpp" "${WINDOWS_DIR}/*.h")
if(NOT sources)
  message(FATAL_ERROR "no sources in ${WINDOWS_DIR}")
endif()
set(faults "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "Zoomed[ \t]*\\(|factor[ \t]*\\(\\)|[*/][ \t]*[A-Za-z_.>()-]*[Ff]actor|[Ff]actor[A-Za-z_]*[ \t]*[*/]|devicePixelRatio")
      get_filename_component(name "${source}" NAME)
      string(APPEND faults "\n  ${name}:${number}: ${line}")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "zoom arithmetic in ui/windows:${faults}")
endif()
