#!/usr/bin/env bash
# Builds the Windows program on Debian: SDL2 (and libpng, for the tests) from Debian's own source
# packages, cross-built with mingw-w64 into a cache that later runs reuse, then the game, and
# packs a zip and an MSI.
#   build-windows.sh            everything: build-windows/fifteen-VERSION-windows.zip and .msi
#   build-windows.sh libraries  SDL2 and libpng alone, into the cache
#   build-windows.sh tests      everything, and the tests (build-windows/game/bin/*_tests.exe and
#                               the window tests' fifteen_easy_shuffle.exe)
# FIFTEEN_WINDOWS_BUILD_DIR moves build-windows/; the cache is its libraries/ folder.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
out=${FIFTEEN_WINDOWS_BUILD_DIR:-$top/build-windows}
cache=$out/libraries
toolchain=$top/platform/ports/windows/mingw-w64-x86_64.cmake
jobs=${FIFTEEN_JOBS:-$(nproc)}
what=${1:-all}

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

"$top/scripts/install-deps.sh" windows

# Debian ships no SDL2 for Windows, but its source package builds for it. apt needs a deb-src
# entry for that: one for the machine's own Debian archives, the same suites as its deb entries.
enable_debian_sources() {
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2$' && return 0
  local entries=/etc/apt/sources.list.d/fifteen-debian-src.sources
  echo "Adding deb-src entries of the machine's Debian archives: $entries"
  {
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources
      echo
    fi
    # The one-line form of older machines: its Debian lines, as deb-src.
    if [ -f /etc/apt/sources.list ]; then
      awk '$1 == "deb" && $2 ~ /debian/ {
             printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $2, $3
             for (i = 4; i <= NF; i++) printf " %s", $i
             printf "\n\n" }' /etc/apt/sources.list
    fi
  } | "${sudo[@]}" tee "$entries" >/dev/null
  "${sudo[@]}" apt-get update -qq
}

# A library from Debian's source package `source`, built static for Windows into
# $cache/prefix with CMake and the given options; a stamp names the source version it was built
# from, so a new Debian revision builds again and the same one never does.
build_library() {
  local source=$1 name=$2
  shift 2
  mkdir -p "$cache/prefix"
  local version stamp=$cache/prefix/$name-built-from
  version=$(apt-cache showsrc "$source" | awk '/^Version:/ { print $2; exit }')
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ]; then
    echo "$name $version for Windows: cached in $cache/prefix"
    return 0
  fi
  local work=$cache/$name
  rm -rf "$work"
  mkdir -p "$work/source"
  # apt's download user cannot write here; the sources are public, so root fetches them itself.
  (cd "$work/source" && apt-get source -qq "$source=$version" >/dev/null 2>"$work/source.log") ||
    { cat "$work/source.log" >&2; exit 1; }
  local tree
  tree=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  [ -n "$tree" ] || { echo "apt-get source $source gave no source tree" >&2; exit 1; }
  cmake -S "$tree" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$cache/prefix" "$@" >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log" >&2; exit 1; }
  cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 || { tail -n 50 "$work/build.log" >&2; exit 1; }
  cmake --install "$work/build" >/dev/null
  echo "$version" >"$stamp"
  rm -rf "$work"
  echo "$name $version for Windows: built into $cache/prefix"
}

build_libraries() {
  enable_debian_sources
  # Static, with what a game needs: no shared library, no test programs.
  build_library libsdl2 sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
  # libpng for the tests' golden pictures, over the zlib of libz-mingw-w64-dev.
  build_library libpng1.6 png -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DCMAKE_FIND_ROOT_PATH="/usr/x86_64-w64-mingw32"
}

build_libraries
[ "$what" = libraries ] && exit 0

# The game's tree: the tests are built only when asked for.
tests=OFF
[ "$what" = tests ] && tests=ON
cmake -S "$top" -B "$out/game" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DFIFTEEN_WINDOWS_LIBRARIES="$cache/prefix" -DFIFTEEN_BUILD_TESTS="$tests" -DFIFTEEN_BUILD_BENCHMARKS=OFF >/dev/null
if [ "$what" = tests ]; then
  cmake --build "$out/game" -j "$jobs" --target fifteen_windows_tests
fi
cmake --build "$out/game" -j "$jobs" --target fifteen fifteen_launcher

# The folder the zip holds and the MSI installs: the programs stripped, the driver and fonts,
# the starting table and the rules, the readme and the licence.
version=$(sed -n 's/^project(fifteen VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
stage=$out/stage/fifteen-$version
rm -rf "$out/stage"
mkdir -p "$stage/bin" "$stage/share/fifteen/bgi"
for program in fifteen fifteen-launcher; do
  x86_64-w64-mingw32-strip -o "$stage/bin/$program.exe" "$out/game/bin/$program.exe"
done
cp "$out"/game/share/fifteen/bgi/* "$stage/share/fifteen/bgi/"
cp "$top/data/rezult.dat" "$top/data/pravila.dat" "$stage/share/fifteen/"
# Windows' editors want CR LF.
sed 's/$/\r/' "$top/platform/ports/windows/package/README.txt" >"$stage/README.txt"
sed 's/$/\r/' "$top/LICENSE" >"$stage/LICENSE.txt"

zip_file=$out/fifteen-$version-windows.zip
rm -f "$zip_file"
(cd "$out/stage" && zip -q -r -X "$zip_file" "fifteen-$version")

msi_file=$out/fifteen-$version-windows.msi
# wixl takes the files by names relative to where it runs.
cp "$out/game/platform/ports/windows/fifteen.ico" "$out/stage/fifteen.ico"
sed -e "s|@PROJECT_VERSION@|$version|g" -e "s|@STAGE@|fifteen-$version|g" -e "s|@FIFTEEN_WINDOWS_ICON@|fifteen.ico|g" \
  "$top/platform/ports/windows/package/fifteen.wxs.in" >"$out/stage/fifteen.wxs"
rm -f "$msi_file"
(cd "$out/stage" && wixl --arch x64 -o "$msi_file" fifteen.wxs)
echo "Windows build: $zip_file, $msi_file"
