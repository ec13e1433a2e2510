#!/usr/bin/env bash
# The Windows lane of the test command: cross-builds the game, its zip and MSI and the tests
# (scripts/build-windows.sh tests), runs each unit test program under Wine in a Wine prefix made
# for the run, the window tests of the Windows program under Wine and Xvfb
# (tests/windows/window_test.sh), and installs and removes the MSI silently. Prints each
# result and the time the lane took; fails when any test fails.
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

echo "-- the window tests under Wine"
if ! bash "$top/tests/windows/window_test.sh" "$out/game/bin" "$top" "$WINEPREFIX"; then
  echo "FAIL: the window tests under Wine"
  failed=1
fi

echo "-- the MSI, installed and removed silently"
msi=$(find "$out" -maxdepth 1 -name 'fifteen-*-windows.msi' | head -n 1)
installed="$WINEPREFIX/drive_c/Program Files/Fifteen"
if ! wine msiexec /i "$msi" /qn || [ ! -f "$installed/bin/fifteen.exe" ] ||
  [ ! -f "$installed/share/fifteen/bgi/EGAVGA.BGI" ] ||
  [ -z "$(find "$WINEPREFIX/drive_c" -name 'Fifteen.lnk')" ]; then
  echo "FAIL: the MSI did not install the game and its shortcut"
  failed=1
elif ! wine msiexec /x "$msi" /qn || [ -e "$installed" ] || [ -n "$(find "$WINEPREFIX/drive_c" -name 'Fifteen.lnk')" ]; then
  echo "FAIL: the MSI's removal left the game or its shortcut"
  failed=1
else
  echo "the MSI installed the game with its shortcut and removed them"
fi
wineserver -w
echo "the Windows lane took $(($(date +%s) - started)) s"
exit "$failed"
