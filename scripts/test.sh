#!/usr/bin/env bash
# Checks every shell script of the tree with shellcheck, then builds fifteen and runs every
# test: the unit, screen and end-to-end tests of a normal build
# and again under AddressSanitizer and UndefinedBehaviorSanitizer, a short run of every fuzz
# target, the browser build in headless Chromium, and the Windows build's unit tests under Wine.
# The normal build's tests run last.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
windowed='e2e|install|valgrind'

"$top/scripts/install-deps.sh" test

echo "== shell scripts"
# Every *.sh and every file that starts as a shell script, outside the build and package folders.
shell_scripts=()
shebang='^#!.*[/ ](ba|da)?sh( |$)'
while IFS= read -r -d '' file; do
  first_line=
  IFS= read -r first_line <"$file" || true
  if [[ $file == *.sh || $first_line =~ $shebang ]]; then shell_scripts+=("$file"); fi
done < <(find "$top" \( -path "$top/build*" -o -path "$top/.git" -o -name node_modules \) -prune -o -type f -print0)
shellcheck -x "${shell_scripts[@]}"

echo "== build"
# Tests and benchmarks on, also in a build tree that the play command configured without them.
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFIFTEEN_BUILD_TESTS=ON \
  -DFIFTEEN_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$top/build" -j "$jobs"

echo "== sanitizer build"
cmake -S "$top" -B "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DFIFTEEN_SANITIZE=ON \
  -DFIFTEEN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$top/build-sanitize" -j "$jobs"

echo "== tests under sanitizers"
# The end-to-end tests drive the real binary in a window; the X and SDL libraries are not
# sanitizer-clean, so those run in the normal build only.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$top/tests/lsan_suppressions.txt ctest --test-dir "$top/build-sanitize" --output-on-failure -j "$jobs" -LE "$windowed"

echo "== fuzz targets, briefly"
"$top/scripts/fuzz.sh" --ci

echo "== browser build and tests"
"$top/scripts/test-web.sh"

echo "== Windows build and its tests under Wine"
"$top/scripts/test-windows.sh"

echo "== tests"
ctest --test-dir "$top/build" --output-on-failure -j "$jobs" -LE "$windowed"

echo "== tests of the real binary in a window"
# Each starts its own X server and the game (some under valgrind); a few at a time keeps
# their waits for windows and pixels well inside their limits on a loaded machine.
ctest --test-dir "$top/build" --output-on-failure -j "$((jobs < 4 ? jobs : 4))" -L "$windowed"
