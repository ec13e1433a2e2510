#!/usr/bin/env bash
# Keys through the real window reach the game as the PC keyboard gives them: a typed capital
# P or H (80, 72) moves the menu's highlight like Down and Up, once per press; small letters,
# Esc and F1 do not; the keypad's arrows move it while Num Lock is off.
source "$(dirname "$0")/e2e_lib.sh" "$@"

e2e_open_menu

e2e_key shift+p
e2e_wait_menu 1
# A character delivered twice (key press and text) would have moved it on to item 2.
sleep 0.3
e2e_wait_menu 1

e2e_key p h Escape F1 space
sleep 0.3
e2e_wait_menu 1

e2e_key shift+h shift+h
e2e_wait_menu 3

e2e_key KP_Down
e2e_wait_menu 0

kill -TERM "$E2E_GAME_PID"
e2e_wait_exit
e2e_expect_status 0
