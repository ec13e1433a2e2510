#!/usr/bin/env bash
# Closing the window, or asking the process to end, leaves the program with exit code 0.
# The last argument names the way: close (the window manager's close request), term, int or
# hup (the terminal closed).
source "$(dirname "$0")/e2e_lib.sh" "$@"
way=${4:?close, term, int or hup}

e2e_open_menu

e2e_quit "$way"
e2e_wait_exit
e2e_expect_status 0
