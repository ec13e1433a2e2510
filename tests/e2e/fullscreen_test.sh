#!/usr/bin/env bash
# Alt+Enter under a window manager: the window goes fullscreen with the screen centred and
# black around, and back; the Enter is not passed to the game, so the menu stays.
source "$(dirname "$0")/e2e_lib.sh" "$@"

e2e_start_x 1024x768
e2e_require xprop
e2e_start_wm
e2e_make_play_folder
e2e_start_game
e2e_wait_window
e2e_wait_menu 0

e2e_key alt+Return
for ((i = 0; i < 50; i++)); do
  e2e_measure_window
  ((E2E_OFFSET_X == 192 && E2E_OFFSET_Y == 144)) && break
  sleep 0.1
done
((E2E_SCALE == 1 && E2E_OFFSET_X == 192 && E2E_OFFSET_Y == 144)) ||
  e2e_fail "fullscreen: scale $E2E_SCALE, offset $E2E_OFFSET_X,$E2E_OFFSET_Y"
e2e_wait_pixels "-192 -144 $BLACK" "-1 240 $BLACK" "640 240 $BLACK"
e2e_wait_menu 0

e2e_key Down
e2e_wait_menu 1

e2e_key alt+Return
for ((i = 0; i < 50; i++)); do
  e2e_measure_window
  ((E2E_OFFSET_X == 0 && E2E_OFFSET_Y == 0)) && break
  sleep 0.1
done
((E2E_OFFSET_X == 0 && E2E_OFFSET_Y == 0)) || e2e_fail "the window did not come back from fullscreen"
e2e_wait_menu 1

kill -TERM "$E2E_GAME_PID"
e2e_wait_exit
e2e_expect_status 0
