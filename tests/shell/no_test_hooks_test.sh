#!/bin/sh
# The game as built holds none of the test hooks: it links the plain hook points. A test
# program that links the hooks is read the same way first, so that a check that can no longer
# see a hook (stripped symbols, another nm output) fails instead of passing.
# Usage: no_test_hooks_test.sh GAME_BINARY BINARY_WITH_HOOKS
set -eu
game=$1
with_hooks=$2

hook_symbols() {
  nm -C "$1" | grep -i hook || true
}

if [ -z "$(hook_symbols "$with_hooks")" ]; then
  echo "FAIL: no hook symbol found in $with_hooks, which links the hooks"
  exit 1
fi
found=$(hook_symbols "$game")
if [ -n "$found" ]; then
  echo "FAIL: test hooks in $game:"
  printf '%s\n' "$found"
  exit 1
fi
echo "no test hook in $game"
