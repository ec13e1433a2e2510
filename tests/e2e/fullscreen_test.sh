#!/usr/bin/env bash
# Alt+Enter, under a window manager (wm) or with none (no-wm): the window covers the display
# with the screen centred and black around, and Alt+Enter again gives the window back where it
# was; the Enter is not passed to the game, so the menu stays.
source "$(dirname "$0")/e2e_lib.sh" "$@"
mode=${4:?wm or no-wm}

e2e_start_x 1024x768
e2e_require xprop
[[ $mode == wm ]] && e2e_start_wm
e2e_make_play_folder
e2e_start_game_at_menu
e2e_read_geometry
windowed_x=$E2E_WINDOW_X
windowed_y=$E2E_WINDOW_Y

e2e_key alt+Return
e2e_wait_geometry 1024 768 0 0
((E2E_SCALE == 1 && E2E_OFFSET_X == 192 && E2E_OFFSET_Y == 144)) ||
  e2e_fail "fullscreen: scale $E2E_SCALE, offset $E2E_OFFSET_X,$E2E_OFFSET_Y"
e2e_wait_menu 0
e2e_margins_black || e2e_fail "fullscreen is not black outside the picture"

e2e_key Down
e2e_wait_menu 1

e2e_key alt+Return
e2e_wait_geometry 640 480 "$windowed_x" "$windowed_y"
e2e_wait_menu 1

kill -TERM "$E2E_GAME_PID"
e2e_wait_exit
e2e_expect_status 0
