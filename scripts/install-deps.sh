#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing fifteen need, only
# those that are missing. Run as root, or with sudo available.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev libx11-dev libspeechd-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  hershey-fonts-data console-setup-linux
  xvfb xdotool x11-utils imagemagick evilwm xfonts-base
  clang libclang-rt-14-dev valgrind shellcheck
  desktop-file-utils appstream groff-base man-db dpkg-dev fakeroot file lintian
  emscripten binaryen chromium
)

# The browser tests drive Chromium from node; use the machine's node and npm when it has them.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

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
