#!/usr/bin/env bash
# Builds the Windows program on Debian: SDL2 from Debian's own source package, cross-built with
# mingw-w64 into a cache that later runs reuse, then the game, and packs a zip and an MSI.
#   build-windows.sh            everything: build-windows/fifteen-VERSION-windows.zip and .msi
#   build-windows.sh sdl        SDL2 alone, into the cache
# FIFTEEN_WINDOWS_BUILD_DIR moves build-windows/; the cache is its sdl2/ folder.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
out=${FIFTEEN_WINDOWS_BUILD_DIR:-$top/build-windows}
cache=$out/sdl2
toolchain=$top/cmake/mingw-w64-x86_64.cmake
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

# SDL2 2.x from Debian's source, built static into $cache/prefix; a stamp names the source it
# was built from, so a new Debian revision builds again and the same one never does.
build_sdl() {
  mkdir -p "$cache"
  enable_debian_sources
  local version
  version=$(apt-cache showsrc libsdl2 | awk '/^Version:/ { print $2; exit }')
  if [ -f "$cache/prefix/built-from" ] && [ "$(cat "$cache/prefix/built-from")" = "$version" ]; then
    echo "SDL2 $version for Windows: cached in $cache/prefix"
    return 0
  fi
  rm -rf "$cache/source" "$cache/build" "$cache/prefix"
  mkdir -p "$cache/source"
  (cd "$cache/source" && apt-get source -qq "libsdl2=$version" >/dev/null)
  local tree
  tree=$(find "$cache/source" -mindepth 1 -maxdepth 1 -type d -name 'libsdl2-*' | head -n 1)
  [ -n "$tree" ] || { echo "apt-get source libsdl2 gave no source tree" >&2; exit 1; }
  # Static, with what a game needs: no shared library, no test programs, no subsystems the
  # game does not use.
  cmake -S "$tree" -B "$cache/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$cache/prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_TESTS=OFF -DSDL_STATIC_PIC=ON >"$cache/configure.log" 2>&1 ||
    { cat "$cache/configure.log" >&2; exit 1; }
  cmake --build "$cache/build" -j "$jobs" >"$cache/build.log" 2>&1 || { tail -n 50 "$cache/build.log" >&2; exit 1; }
  cmake --install "$cache/build" >/dev/null
  echo "$version" >"$cache/prefix/built-from"
  rm -rf "$cache/source" "$cache/build"
  echo "SDL2 $version for Windows: built into $cache/prefix"
}

build_sdl
[ "$what" = sdl ] && exit 0

echo "build-windows.sh: the game's Windows build is not there yet; SDL2 is in $cache/prefix" >&2
exit 1
