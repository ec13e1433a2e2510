#!/usr/bin/env bash
# The Windows lane of the test command: cross-builds the unit tests (scripts/build-windows.sh
# tests) and runs each test program under Wine, in a Wine prefix of its own made for the run.
# Prints each program's result and the time the lane took; fails when any test fails.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
out=${FIFTEEN_WINDOWS_BUILD_DIR:-$top/build-windows}
started=$(date +%s)

"$top/scripts/build-windows.sh" tests

# A fresh prefix each run, so nothing a earlier run left in it counts; Wine's own prompts for
# Mono and Gecko are turned off, and its debugging output too.
export WINEPREFIX=$out/wine-tests WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
wineboot --init >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT

failed=0
for program in "$out"/game/bin/*_tests.exe; do
  name=$(basename "$program" .exe)
  if wine "$program" --gtest_brief=1 >"$out/game/$name.log" 2>&1; then
    echo "$name: $(grep -E '^\[  PASSED  \]' "$out/game/$name.log")"
  else
    echo "FAIL: $name under Wine"
    grep -E '^\[  FAILED  \]|Failure|error' "$out/game/$name.log" | head -n 40
    failed=1
  fi
done
wineserver -w
echo "the Windows lane took $(($(date +%s) - started)) s"
exit "$failed"
