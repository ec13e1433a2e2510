#!/usr/bin/env bash
# Without "rezult.dat" the start-up stops with the run-time error report on standard output
# and exit code 2, the DOS number for a file not found.
source "$(dirname "$0")/e2e_lib.sh" "$@"

e2e_start_x
e2e_make_play_folder
rm -f "$E2E_PLAY/rezult.dat"
e2e_start_game
e2e_wait_exit
e2e_expect_status 2
grep -qaE $'^Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r$' "$E2E_TMP/stdout" ||
  e2e_fail "no run-time error 002 line on stdout"
