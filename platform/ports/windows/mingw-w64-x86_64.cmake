# Cross-compiling for 64-bit Windows with Debian's mingw-w64, its posix thread model (for
# std::thread). Libraries and headers come from the mingw-w64 sysroot (SDL2 from its own
# prefix, named by SDL2_DIR); the programs the build runs come from the host.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(FIFTEEN_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${FIFTEEN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FIFTEEN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${FIFTEEN_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${FIFTEEN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
