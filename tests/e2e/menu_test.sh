#!/usr/bin/env bash
# The main menu in a real window: the highlight starts on Game, Down moves it, Up wraps from
# Game to Exit, and Enter on Exit ends the program with exit code 0.
source "$(dirname "$0")/e2e_lib.sh" "$@"

e2e_open_menu

e2e_key Down
e2e_wait_menu 1

e2e_key Up Up
e2e_wait_menu 3

e2e_key Return
e2e_wait_exit
e2e_expect_status 0
