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
    echo "$name: $(grep -E '^\[  (PASSED  |SKIPPED )\]' "$out/game/$name.log" | tr '\n' ' ')"
  else
    echo "FAIL: $name under Wine"
    grep -E '^\[  FAILED  \]|Failure|error' "$out/game/$name.log" | head -n 40
    failed=1
  fi
done
wineserver -w

echo "-- the program's hardening and imports"
headers=$(x86_64-w64-mingw32-objdump -p "$out/game/bin/fifteen.exe")
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
  grep -q "^[[:space:]]*$flag\$" <<<"$headers" || { echo "FAIL: fifteen.exe is not marked $flag"; failed=1; }
done
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || { echo "FAIL: fifteen.exe is no GUI program"; failed=1; }
# Linked statically: Windows' own DLLs alone.
foreign=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" |
  grep -viE '^(advapi32|gdi32|imm32|kernel32|msvcrt|ole32|oleaut32|secur32|setupapi|shell32|user32|version|winmm)\.dll$' || true)
[ -z "$foreign" ] || { echo "FAIL: fifteen.exe needs DLLs that Windows does not have: $foreign"; failed=1; }
echo "fifteen.exe: ASLR with high-entropy addresses, NX, a GUI program, Windows' own DLLs alone"

echo "-- the packed program's help"
packed=$(find "$out/stage" -mindepth 1 -maxdepth 1 -type d -name 'fifteen-*' | head -n 1)
# There are no manual pages on Windows: the help names the readme of the folder.
help_line=$(wine "$packed/bin/fifteen.exe" --help | tail -n 1)
case $help_line in
  *": Z:$packed/README.txt") echo "the help names the folder's README.txt" ;;
  *) echo "FAIL: the packed program's help names: $help_line"; failed=1 ;;
esac

echo "-- the window tests under Wine"
if ! bash "$top/tests/windows/window_test.sh" "$out/game/bin" "$top" "$WINEPREFIX" "$packed/bin"; then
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
