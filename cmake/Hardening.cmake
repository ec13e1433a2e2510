# The distribution's hardening flags, as `dpkg-buildflags` gives them with every hardening
# feature on: fortified functions, the stack protector, format checks, read-only relocations,
# immediate binding and a position-independent executable. The build type keeps choosing the
# optimisation and debug information. Not for the sanitizer or fuzz builds (their runtimes
# replace the fortified functions) nor for a Debug build (fortification needs optimisation).
option(FIFTEEN_HARDENING "Build with the distribution's hardening flags" ON)
if(NOT FIFTEEN_HARDENING OR FIFTEEN_SANITIZE OR FIFTEEN_FUZZ OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  return()
endif()

find_program(FIFTEEN_DPKG_BUILDFLAGS dpkg-buildflags)
if(FIFTEEN_DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${FIFTEEN_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE flags
      OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # Optimisation and debug information are the build type's; the prefix map only makes a
    # package build reproducible.
    list(FILTER flags EXCLUDE REGEX "^(-g.*|-O.*|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
    set(FIFTEEN_HARDENING_${kind} ${flags})
  endforeach()
else()
  # What dpkg-buildflags gives on Debian 12, for a machine without it.
  set(FIFTEEN_HARDENING_CPPFLAGS -Wdate-time -D_FORTIFY_SOURCE=2)
  set(FIFTEEN_HARDENING_CFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
  set(FIFTEEN_HARDENING_CXXFLAGS ${FIFTEEN_HARDENING_CFLAGS})
  set(FIFTEEN_HARDENING_LDFLAGS -Wl,-z,relro -Wl,-z,now)
endif()

foreach(flag IN LISTS FIFTEEN_HARDENING_CPPFLAGS)
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:${flag}>)
endforeach()
foreach(flag IN LISTS FIFTEEN_HARDENING_CFLAGS)
  add_compile_options($<$<COMPILE_LANGUAGE:C>:${flag}>)
endforeach()
foreach(flag IN LISTS FIFTEEN_HARDENING_CXXFLAGS)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:${flag}>)
endforeach()
add_link_options(${FIFTEEN_HARDENING_LDFLAGS})

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
