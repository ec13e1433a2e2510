# The browser build: the game compiled to WebAssembly over the canvas backend, and the page that
# hosts it, as one static folder ${CMAKE_BINARY_DIR}/web. Tests, benchmarks and the desktop
# window are not built here. The driver, the fonts and the text-mode font come from the native
# converters, which must run on this machine, so they are built with the host compiler.
set(FIFTEEN_WEB_DIR ${CMAKE_BINARY_DIR}/web)
# Made now: the steps that write into it (the icon tool, the minifier) make no folder, and a
# fresh build runs them side by side.
file(MAKE_DIRECTORY ${FIFTEEN_WEB_DIR})

include(cmake/NativeTools.cmake)

# Exceptions are thrown but never caught here (Emscripten's default): catching them would
# send every call that may throw through the runtime's script, a tenth of the page's bytes.
# The stops end the program without one (platform/ports/web/exits_web.cpp).
# Nor does it ask any object its type, so it carries no type information.
add_compile_options(-fno-rtti)
# The page is made small: optimised for size and across the whole program at link time (the
# README's "Size and start-up" has what each option saved).
foreach(language C CXX)
  set(CMAKE_${language}_FLAGS_RELEASE "-Oz -flto -DNDEBUG")
endforeach()

add_subdirectory(platform)
add_custom_target(fifteen_data_files ALL DEPENDS fifteen_native_tools)

add_subdirectory(puzzle)
add_subdirectory(results)
add_subdirectory(rules)
add_subdirectory(shell)

# The page's scripts go out minified, by terser from npm (scripts/build-web.sh installs it).
find_program(FIFTEEN_NODE node REQUIRED)
set(FIFTEEN_TERSER ${CMAKE_SOURCE_DIR}/tools/web/node_modules/terser/bin/terser)
if(NOT EXISTS ${FIFTEEN_TERSER})
  message(FATAL_ERROR "terser not found: run scripts/build-web.sh, or npm ci in ${CMAKE_SOURCE_DIR}/tools/web")
endif()
set(FIFTEEN_MINIFY ${FIFTEEN_NODE} ${FIFTEEN_TERSER})

# The page's own files, copied beside the program, its scripts minified; the page itself, which
# names its build, and the service worker, made from its template, are written once everything
# else is there.
file(GLOB FIFTEEN_PAGE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
list(FILTER FIFTEEN_PAGE_SOURCES EXCLUDE REGEX "(\\.in|/index\\.html)$")
set(FIFTEEN_PAGE_OUTPUTS)
foreach(source ${FIFTEEN_PAGE_SOURCES})
  get_filename_component(name ${source} NAME)
  if(name MATCHES "\\.js$")
    set(make_it ${FIFTEEN_MINIFY} ${source} --compress --mangle -o ${FIFTEEN_WEB_DIR}/${name})
  else()
    set(make_it ${CMAKE_COMMAND} -E copy ${source} ${FIFTEEN_WEB_DIR}/${name})
  endif()
  add_custom_command(OUTPUT ${FIFTEEN_WEB_DIR}/${name} COMMAND ${make_it} DEPENDS ${source})
  list(APPEND FIFTEEN_PAGE_OUTPUTS ${FIFTEEN_WEB_DIR}/${name})
endforeach()

# The icons of the manifest and the tab, drawn by the game's own icon tool (natively built, as
# it runs here): the tab's, the install's (to 512 pixels), a maskable one for launchers that cut
# icons to a shape, and the 180 pixel opaque one a phone's home screen takes (it shows a
# transparent corner black).
foreach(icon_spec "48;icon-48.png;" "192;icon-192.png;" "512;icon-512.png;" "512;icon-maskable-512.png;maskable"
                  "180;apple-touch-icon.png;opaque")
  list(GET icon_spec 0 size)
  list(GET icon_spec 1 name)
  list(GET icon_spec 2 backdrop)
  set(icon ${FIFTEEN_WEB_DIR}/${name})
  add_custom_command(OUTPUT ${icon}
    COMMAND ${FIFTEEN_NATIVE_MAKE_ICON} ${FIFTEEN_NATIVE_BGI_DIR} ${size} ${icon} ${backdrop}
    DEPENDS fifteen_native_tools ${FIFTEEN_NATIVE_MAKE_ICON}
    COMMENT "Drawing the page icon ${name}")
  list(APPEND FIFTEEN_PAGE_OUTPUTS ${icon})
endforeach()
add_custom_command(OUTPUT ${FIFTEEN_WEB_DIR}/icon.svg
  COMMAND ${FIFTEEN_NATIVE_MAKE_ICON} ${FIFTEEN_NATIVE_BGI_DIR} 64 ${FIFTEEN_WEB_DIR}/icon.svg
  DEPENDS fifteen_native_tools ${FIFTEEN_NATIVE_MAKE_ICON}
  COMMENT "Drawing the scalable page icon")
list(APPEND FIFTEEN_PAGE_OUTPUTS ${FIFTEEN_WEB_DIR}/icon.svg)

# The files the first screen does not use: the page fetches them once the program has come,
# while the menu is drawn, so a first visit shows the menu that much sooner. The program takes
# no key before they are in place (platform/ports/web/web_backend.cpp).
set(FIFTEEN_LATER_FILES ${FIFTEEN_NATIVE_BGI_DIR}/TSCR.CHR ${FIFTEEN_NATIVE_BGI_DIR}/LCOM.CHR
    ${CMAKE_SOURCE_DIR}/data/pravila.dat)
foreach(file ${FIFTEEN_LATER_FILES})
  get_filename_component(name ${file} NAME)
  set(later ${FIFTEEN_WEB_DIR}/later/${name})
  add_custom_command(OUTPUT ${later}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${later}
    DEPENDS fifteen_native_tools ${file})
  list(APPEND FIFTEEN_PAGE_OUTPUTS ${later})
endforeach()
add_custom_target(fifteen_page ALL DEPENDS ${FIFTEEN_PAGE_OUTPUTS})

# The program, over the web port's canvas backend, into the page's folder.
set_target_properties(fifteen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/program SUFFIX ".js")
add_dependencies(fifteen fifteen_page)
set(FIFTEEN_SEED_FILES ${CMAKE_SOURCE_DIR}/data/rezult.dat)

# Asyncify instruments only the functions that can be on the stack while the program waits, as
# listed (comments taken out for Emscripten).
set(FIFTEEN_ASYNCIFY_LIST ${CMAKE_SOURCE_DIR}/platform/ports/web/asyncify-only.txt)
set(FIFTEEN_ASYNCIFY_ONLY ${CMAKE_BINARY_DIR}/asyncify-only.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FIFTEEN_ASYNCIFY_LIST})
file(STRINGS ${FIFTEEN_ASYNCIFY_LIST} asyncify_lines)
list(FILTER asyncify_lines EXCLUDE REGEX "^[ \t]*(#|$)")
list(JOIN asyncify_lines "\n" asyncify_lines)
file(CONFIGURE OUTPUT ${FIFTEEN_ASYNCIFY_ONLY} CONTENT "${asyncify_lines}\n" @ONLY)

set(FIFTEEN_WEB_LINK_OPTIONS
  -sDISABLE_EXCEPTION_CATCHING=1
  # ReadKey, Delay, the KeyPressed loops and a save's lock and fsync wait; Asyncify gives the
  # browser its thread back meanwhile.
  -sASYNCIFY "SHELL:-sASYNCIFY_STACK_SIZE=65536" "SHELL:-sASYNCIFY_ONLY=@${FIFTEEN_ASYNCIFY_ONLY}"
  -sMALLOC=emmalloc
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1 "SHELL:-lidbfs.js"
  # An fsync whose store fails tells the program so.
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/platform/ports/web/file_sync.js"
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
  # The page makes the program /bin/fifteen, so its driver directory is /share/fifteen/bgi.
  # The driver and the menu's font are in the program; the page brings the later files.
  "SHELL:--embed-file ${FIFTEEN_NATIVE_BGI_DIR}/EGAVGA.BGI@/share/fifteen/bgi/EGAVGA.BGI"
  "SHELL:--embed-file ${FIFTEEN_NATIVE_BGI_DIR}/TRIP.CHR@/share/fifteen/bgi/TRIP.CHR"
  # The shipped table; the page copies it into the play folder when none is stored.
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/data/rezult.dat@/seed/rezult.dat")
set(FIFTEEN_WEB_LINK_DEPENDS ${FIFTEEN_NATIVE_OUTPUTS} ${FIFTEEN_SEED_FILES} ${FIFTEEN_ASYNCIFY_LIST}
  ${CMAKE_SOURCE_DIR}/platform/ports/web/file_sync.js)

set_property(TARGET fifteen APPEND PROPERTY LINK_DEPENDS ${FIFTEEN_WEB_LINK_DEPENDS})
target_link_options(fifteen PRIVATE ${FIFTEEN_WEB_LINK_OPTIONS})
# Into the page's folder with its script minified. Nearly all of the script runs at the start,
# so it asks the browser to compile all of it at once, as it arrives, instead of each function
# on the page's thread when first called (Chromium's compile hints).
set(FIFTEEN_PROGRAM_DIR ${CMAKE_BINARY_DIR}/program)
add_custom_command(OUTPUT ${FIFTEEN_WEB_DIR}/fifteen.js ${FIFTEEN_WEB_DIR}/fifteen.wasm
  COMMAND ${FIFTEEN_MINIFY} ${FIFTEEN_PROGRAM_DIR}/fifteen.js --compress --mangle
          --format "preamble='//# allFunctionsCalledOnLoad'" -o ${FIFTEEN_WEB_DIR}/fifteen.js
  COMMAND ${CMAKE_COMMAND} -E copy ${FIFTEEN_PROGRAM_DIR}/fifteen.wasm ${FIFTEEN_WEB_DIR}/fifteen.wasm
  DEPENDS fifteen
  COMMENT "Putting the program into the page's folder, its script minified"
  VERBATIM)
set(FIFTEEN_PROGRAM_OUTPUTS ${FIFTEEN_WEB_DIR}/fifteen.js ${FIFTEEN_WEB_DIR}/fifteen.wasm)

# The same program linked once more with its function names kept, before the page's: its link
# runs under the check of the Asyncify list, which fails the build when a function that can
# wait is not listed.
find_program(FIFTEEN_WASM_DIS wasm-dis REQUIRED)
add_executable(fifteen_asyncify_check ${CMAKE_SOURCE_DIR}/shell/main.cpp)
target_link_libraries(fifteen_asyncify_check PRIVATE fifteen_shell fifteen_port fifteen_plain_seams)
set_target_properties(fifteen_asyncify_check PROPERTIES
  OUTPUT_NAME fifteen SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/asyncify-check
  RULE_LAUNCH_LINK "${FIFTEEN_NODE} ${CMAKE_SOURCE_DIR}/platform/ports/web/check-asyncify.mjs ${FIFTEEN_ASYNCIFY_LIST} ${FIFTEEN_WASM_DIS} --")
set_property(TARGET fifteen_asyncify_check APPEND PROPERTY LINK_DEPENDS
  ${FIFTEEN_WEB_LINK_DEPENDS} ${CMAKE_SOURCE_DIR}/platform/ports/web/check-asyncify.mjs)
target_link_options(fifteen_asyncify_check PRIVATE ${FIFTEEN_WEB_LINK_OPTIONS} --profiling-funcs -sASYNCIFY_ADVISE=1)
add_dependencies(fifteen_asyncify_check fifteen_data_files)
add_dependencies(fifteen fifteen_asyncify_check)

# The page names its build by a hash of the folder's files; the service worker keeps what the
# page loads, under a cache named by a hash of them all, so a new build is a new worker that
# replaces the kept files.
add_custom_command(OUTPUT ${FIFTEEN_WEB_DIR}/sw.js ${FIFTEEN_WEB_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${FIFTEEN_WEB_DIR} -DPAGE=${CMAKE_SOURCE_DIR}/web/index.html
          -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js.in -DOUTPUT=${FIFTEEN_WEB_DIR}/sw.js
          -P ${CMAKE_SOURCE_DIR}/platform/ports/web/service_worker.cmake
  DEPENDS ${FIFTEEN_PROGRAM_OUTPUTS} ${FIFTEEN_PAGE_OUTPUTS} ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/sw.js.in
          ${CMAKE_SOURCE_DIR}/platform/ports/web/service_worker.cmake
  COMMENT "Writing the page and its service worker")
add_custom_target(fifteen_service_worker ALL DEPENDS ${FIFTEEN_WEB_DIR}/sw.js)

# The bare page the game's bytes and start-up time are measured against, compiled and linked as
# the game is (less its files and its file system), in a folder of its own: it is no part of
# the game's page.
if(FIFTEEN_BUILD_BENCHMARKS)
  set(FIFTEEN_BENCH_WEB_DIR ${CMAKE_BINARY_DIR}/bench-web)
  add_executable(bare_canvas ${CMAKE_SOURCE_DIR}/bench/web/bare_canvas.c)
  set_target_properties(bare_canvas PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${FIFTEEN_BENCH_WEB_DIR} SUFFIX ".js")
  target_link_options(bare_canvas PRIVATE
    -sASYNCIFY "SHELL:-sASYNCIFY_STACK_SIZE=65536" -sMALLOC=emmalloc -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web)
  add_custom_command(TARGET bare_canvas POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/bench/web/bare_canvas.html ${FIFTEEN_BENCH_WEB_DIR}/index.html)
endif()
