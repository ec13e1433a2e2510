# Writes the page and its service worker once every other file of the web folder is there: the
# page (from PAGE) names its build, a hash of those files; the worker (from TEMPLATE) keeps the
# files the page loads, under a cache name that changes whenever any of them does. Run with
# -DWEB_DIR, -DPAGE, -DTEMPLATE and -DOUTPUT.
cmake_policy(VERSION 3.25)
file(GLOB_RECURSE names RELATIVE ${WEB_DIR} ${WEB_DIR}/*)
list(REMOVE_ITEM names sw.js index.html)
list(SORT names)
set(digests "")
foreach(name IN LISTS names)
  if(NOT IS_DIRECTORY ${WEB_DIR}/${name})
    file(SHA256 ${WEB_DIR}/${name} digest)
    string(APPEND digests "${name} ${digest}\n")
  endif()
endforeach()
string(SHA256 FIFTEEN_BUILD "${digests}")
string(SUBSTRING ${FIFTEEN_BUILD} 0 16 FIFTEEN_BUILD)

file(READ ${PAGE} page)
string(REPLACE "@FIFTEEN_BUILD@" "${FIFTEEN_BUILD}" page "${page}")
file(WRITE ${WEB_DIR}/index.html "${page}")
file(SHA256 ${WEB_DIR}/index.html digest)
string(SHA256 FIFTEEN_CACHE_HASH "${digests}index.html ${digest}\n")
string(SUBSTRING ${FIFTEEN_CACHE_HASH} 0 16 FIFTEEN_CACHE_HASH)

# What the page loads: itself, the files its links and scripts name, the program's module
# (which the page's first script asks for), those in later/ and every icon, the manifest's
# too, which a browser may ask for at any time, offline as well.
string(REGEX MATCHALL "(href|src)=\"[^\":]+\"" links "${page}")
set(FIFTEEN_PAGE_FILES "'./',\n  'fifteen.wasm'")
foreach(link IN LISTS links)
  string(REGEX REPLACE "^(href|src)=\"([^\"]+)\"$" "\\2" name "${link}")
  if(NOT EXISTS ${WEB_DIR}/${name})
    message(FATAL_ERROR "index.html names ${name}, which the web folder does not have")
  endif()
  string(APPEND FIFTEEN_PAGE_FILES ",\n  '${name}'")
endforeach()
# And the files the page fetches after the first screen, and the icons.
foreach(name IN LISTS names)
  if((name MATCHES "^later/" OR name MATCHES "icon") AND NOT FIFTEEN_PAGE_FILES MATCHES "'${name}'")
    string(APPEND FIFTEEN_PAGE_FILES ",\n  '${name}'")
  endif()
endforeach()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
