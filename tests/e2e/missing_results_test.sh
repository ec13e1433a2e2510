#!/usr/bin/env bash
# Without "rezult.dat" the start-up stops with the run-time error report on standard output
# and exit code 2, the DOS number for a file not found. Started directly (not by the desktop
# launcher), the stop shows no message box: the game ends without waiting for one, and its
# standard output is the report line alone.
source "$(dirname "$0")/e2e_lib.sh" "$@"

e2e_start_x
e2e_make_play_folder
rm -f "$E2E_PLAY/rezult.dat"
e2e_start_game
e2e_wait_exit
e2e_expect_status 2
grep -qaE $'^Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r$' "$E2E_TMP/stdout" ||
  e2e_fail "no run-time error 002 line on stdout"
[[ $(wc -c <"$E2E_TMP/stdout") == 33 ]] || e2e_fail "stdout holds more than the report line"
[[ -z $(e2e_windows_named 'Fifteen stopped') ]] || e2e_fail "a message box was shown"
