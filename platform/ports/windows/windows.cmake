# The Windows build, cross-compiled with mingw-w64 (mingw-w64-x86_64.cmake beside this file): the game over
# the Windows port, linked statically so that it needs no DLL but the system's, and the unit
# tests on the headless port, which the test command runs under Wine. The driver and font files,
# the text-mode font and the icon come from the native tools (cmake/NativeTools.cmake).
# SDL2 and libpng are found in the prefix scripts/build-windows.sh builds them into
# (FIFTEEN_WINDOWS_LIBRARIES).
set(FIFTEEN_WINDOWS_LIBRARIES "" CACHE PATH "The prefix that holds SDL2 and libpng built for Windows")
if(FIFTEEN_WINDOWS_LIBRARIES)
  list(APPEND CMAKE_FIND_ROOT_PATH ${FIFTEEN_WINDOWS_LIBRARIES})
  list(APPEND CMAKE_PREFIX_PATH /)
endif()

enable_language(RC)
include(cmake/NativeTools.cmake)

# Everything static: the C and C++ runtimes and winpthreads too, so the folder holds one program.
add_link_options(-static -static-libgcc -static-libstdc++)
# The hardening the toolchain offers: ASLR with high-entropy addresses, no execution of data
# (binutils 2.40 marks these by default; named so that an older one does too), and the
# stack protector. Control Flow Guard is not in GCC 12.
add_link_options(-Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat)
add_compile_options(-fstack-protector-strong)
add_link_options(-fstack-protector-strong)
# The start of the program's image, which the run-time error report counts its place from, is
# the image base on Windows.
add_link_options(-Wl,--defsym,__executable_start=__ImageBase)
# The font packages the tests compare the driver and font files with, found on this machine.
find_path(FIFTEEN_HERSHEY_DIR rowmant.jhf PATHS /usr/share/hershey-fonts NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(FIFTEEN_CONSOLE_FONT_DIR FullCyrSlav-VGA16.psf.gz PATHS /usr/share/consolefonts NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# GCC 12 warns of overlapping copies inside std::string where inlining at -O2 sees none that
# can happen (GCC bug 105329); its other warnings stay on.
add_compile_options(-Wno-restrict)
# Text is UTF-8 in the program; the Windows calls take UTF-16, converted at the port's calls.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# The driver and font files beside the program, as the desktop build has them.
set(FIFTEEN_DATA_OUTPUTS)
foreach(file EGAVGA.BGI TRIP.CHR TSCR.CHR LCOM.CHR)
  add_custom_command(OUTPUT ${FIFTEEN_BGI_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FIFTEEN_BGI_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${FIFTEEN_NATIVE_BGI_DIR}/${file} ${FIFTEEN_BGI_DIR}/${file}
    DEPENDS fifteen_native_tools ${FIFTEEN_NATIVE_BGI_DIR}/${file})
  list(APPEND FIFTEEN_DATA_OUTPUTS ${FIFTEEN_BGI_DIR}/${file})
endforeach()
add_custom_target(fifteen_data_files ALL DEPENDS ${FIFTEEN_DATA_OUTPUTS})

add_subdirectory(platform)
add_subdirectory(puzzle)
add_subdirectory(results)
add_subdirectory(rules)
add_subdirectory(shell)

if(FIFTEEN_BUILD_TESTS)
  add_subdirectory(tests/windows)
endif()
