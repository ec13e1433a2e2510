# The converters and the icon tool of a cross build (the browser's, Windows'): they run during
# the build, so they are built with the host's compiler, in a native sub-build of this tree
# (or taken from a native build named by FIFTEEN_NATIVE_BUILD_DIR). Gives fifteen_native_tools,
# the folder of the driver and font files it makes (FIFTEEN_NATIVE_BGI_DIR), the text-mode font
# (FIFTEEN_NATIVE_TEXT_FONT) and the icon tool (FIFTEEN_NATIVE_MAKE_ICON).
include(ExternalProject)

set(FIFTEEN_NATIVE_BUILD_DIR "" CACHE PATH
    "A native build of this tree whose driver, font files and text-mode font a cross build takes; empty: a sub-build makes them")

if(FIFTEEN_NATIVE_BUILD_DIR)
  set(FIFTEEN_NATIVE_DIR ${FIFTEEN_NATIVE_BUILD_DIR})
else()
  set(FIFTEEN_NATIVE_DIR ${CMAKE_BINARY_DIR}/native-tools)
endif()
set(FIFTEEN_NATIVE_BGI_DIR ${FIFTEEN_NATIVE_DIR}/share/fifteen/bgi)
set(FIFTEEN_NATIVE_TEXT_FONT ${FIFTEEN_NATIVE_DIR}/platform/screen/text_mode_font.cpp)
set(FIFTEEN_NATIVE_MAKE_ICON ${FIFTEEN_NATIVE_DIR}/tools/icon/make_icon)
set(FIFTEEN_NATIVE_OUTPUTS ${FIFTEEN_NATIVE_TEXT_FONT} ${FIFTEEN_NATIVE_MAKE_ICON})
foreach(file EGAVGA.BGI TRIP.CHR TSCR.CHR LCOM.CHR)
  list(APPEND FIFTEEN_NATIVE_OUTPUTS ${FIFTEEN_NATIVE_BGI_DIR}/${file})
endforeach()
# Only the converters, the icon tool and the converters' outputs are built there; the host's own
# compiler is used because they run during this build.
set(FIFTEEN_NATIVE_BUILD_COMMAND
    ${CMAKE_COMMAND} --build ${FIFTEEN_NATIVE_DIR} --target fifteen_data_files fifteen_text_mode_font make_icon)

if(FIFTEEN_NATIVE_BUILD_DIR)
  add_custom_target(fifteen_native_tools
    COMMAND ${FIFTEEN_NATIVE_BUILD_COMMAND}
    BYPRODUCTS ${FIFTEEN_NATIVE_OUTPUTS}
    COMMENT "Making the driver and font files in ${FIFTEEN_NATIVE_DIR}")
else()
  ExternalProject_Add(fifteen_native_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${FIFTEEN_NATIVE_DIR}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DFIFTEEN_BUILD_TESTS=OFF -DFIFTEEN_BUILD_BENCHMARKS=OFF
    BUILD_COMMAND ${FIFTEEN_NATIVE_BUILD_COMMAND}
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${FIFTEEN_NATIVE_OUTPUTS}
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD ON)
endif()
