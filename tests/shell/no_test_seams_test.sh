#!/bin/sh
# The game as built holds none of the test seams: it links the plain ones. A test program that
# links the test seams is read the same way first, so that a check that can no longer see them
# (stripped symbols, another nm output) fails instead of passing.
# Usage: no_test_seams_test.sh GAME_BINARY BINARY_WITH_TEST_SEAMS
set -eu
game=$1
with_test_seams=$2

test_seam_symbols() {
  nm -C "$1" | grep 'platform::seams::test::' || true
}

if [ -z "$(test_seam_symbols "$with_test_seams")" ]; then
  echo "FAIL: no test seam symbol found in $with_test_seams, which links the test seams"
  exit 1
fi
found=$(test_seam_symbols "$game")
if [ -n "$found" ]; then
  echo "FAIL: test seams in $game:"
  printf '%s\n' "$found"
  exit 1
fi
echo "no test seam in $game"
