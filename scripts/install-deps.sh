#!/usr/bin/env bash
# Installs the Debian packages that fifteen needs, only those that are missing. Run as root, or
# with sudo available.
#   install-deps.sh play   what building and playing the game needs (scripts/play.sh)
#   install-deps.sh windows  what the Windows build needs (scripts/build-windows.sh)
#   install-deps.sh test   that and what the tests, the fuzz targets, the measurements, the
#                          browser and the Windows builds need on top (scripts/test.sh); the default
set -euo pipefail

# Building and playing: the compiler and CMake, the window (SDL2), the icons (libpng, zlib),
# the fonts the driver and font files are made from, and speech-dispatcher's client library.
play_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev libspeechd-dev
  hershey-fonts-data console-setup-linux
)

# Testing on top: GoogleTest and Google Benchmark; the X server, window manager and tools that
# drive and read the real window (xdotool, xprop and xev, ImageMagick's import and compare);
# the close helper's X library; clang for the fuzz targets and sanitizers, valgrind, shellcheck,
# strace, which slows a lock holder's fsync in the late lock tests;
# the install checks' validators, manual page tools, package tools and lintian, and gio to
# start the installed desktop entry as a menu does, and a private D-Bus daemon whose stalled
# service the launcher's screen reader check must not wait for; Emscripten and the browsers of
# the browser tests (WebKitGTK's WebDriver, which brings the engine and its MiniBrowser, for
# WebKit, the engine of every iPhone browser), and brotli for measuring the page.
test_packages=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xdotool x11-utils imagemagick evilwm xfonts-base libx11-dev
  clang libclang-rt-14-dev valgrind shellcheck strace
  desktop-file-utils appstream groff-base man-db dpkg-dev fakeroot file lintian libglib2.0-bin dbus-daemon
  emscripten binaryen chromium firefox-esr webkit2gtk-driver brotli
)

# The Windows build: mingw-w64 with the posix thread model (std::thread), dpkg-dev to unpack
# the source packages of SDL2 and libpng (over mingw-w64's zlib), wixl for the MSI, zip; and
# Wine, which runs its tests and the MSI.
windows_packages=(
  mingw-w64 g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev wixl zip
  wine wine64
)

set_name=${1:-test}
case $set_name in
  play) packages=("${play_packages[@]}") ;;
  windows) packages=("${play_packages[@]}" "${windows_packages[@]}") ;;
  test)
    packages=("${play_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}")
    # The browser tests drive the browsers from node; use the machine's node and npm when it has them.
    command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
    ;;
  *)
    echo "usage: install-deps.sh [play|windows|test]" >&2
    exit 64
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
