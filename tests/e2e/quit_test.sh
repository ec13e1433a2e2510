#!/usr/bin/env bash
# Closing the window, or asking the process to end, leaves the program with exit code 0.
# The last argument names the way: close (the window manager's close request), term or int.
source "$(dirname "$0")/e2e_lib.sh" "$@"
way=${4:?close, term or int}

e2e_start_x
e2e_make_play_folder
e2e_start_game
e2e_wait_window
e2e_wait_menu 0

case $way in
  close)
    [[ -x $E2E_CLOSE ]] || e2e_skip "no close helper"
    "$E2E_CLOSE" "$E2E_WINDOW" || e2e_fail "the close request could not be sent"
    ;;
  term) kill -TERM "$E2E_GAME_PID" ;;
  int) kill -INT "$E2E_GAME_PID" ;;
  *) e2e_fail "unknown way to quit: $way" ;;
esac
e2e_wait_exit
e2e_expect_status 0
