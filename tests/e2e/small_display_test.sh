#!/usr/bin/env bash
# On a display shorter than the screen (640x400) the window opens inside it with the screen
# shrunk to fit; Alt+Enter, under a window manager (wm) or with none (no-wm), covers the whole
# display with black beside the picture, and Alt+Enter again gives the window back. Both yellow
# bars of the game screen show each time.
source "$(dirname "$0")/e2e_lib.sh" "$@"
mode=${4:?wm or no-wm}

e2e_start_x 640x400
[[ $mode == wm ]] && e2e_start_wm
e2e_make_play_folder
e2e_start_game
e2e_wait_window
# The largest 4:3 window that fits: 533x400, centred (53,0) when no window manager moves it.
if [[ $mode == wm ]]; then
  e2e_wait_geometry 533 400
  eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW" | grep -E '^(X|Y)=')"
  ((X >= 0 && Y >= 0 && X + 533 <= 640)) || e2e_fail "the window at $X,$Y leaves the display"
  windowed=(533 400 "$X" "$Y")
else
  windowed=(533 400 53 0)
  e2e_wait_geometry "${windowed[@]}"
fi
((E2E_SCALE == 0 && E2E_OFFSET_X == 0 && E2E_OFFSET_Y == 0)) ||
  e2e_fail "the screen lies at scale $E2E_SCALE, offset $E2E_OFFSET_X,$E2E_OFFSET_Y in the window"
e2e_wait_menu 0

e2e_key Return
# Both yellow bars at their far corners, the LightGray ground and the Cyan counter box.
game=("5 5 $YELLOW" "635 40 $YELLOW" "5 475 $YELLOW" "635 475 $YELLOW" "600 300 $LIGHTGRAY" "15 150 $CYAN")
e2e_wait_pixels "${game[@]}"
e2e_margins_black || e2e_fail "the window is not black outside the picture"
cp "$E2E_SHOT" "$E2E_TMP/windowed.png"

e2e_key alt+Return
e2e_wait_geometry 640 400 0 0
((E2E_SCALE == 0 && E2E_OFFSET_X == 53 && E2E_OFFSET_Y == 0)) ||
  e2e_fail "fullscreen: scale $E2E_SCALE, offset $E2E_OFFSET_X,$E2E_OFFSET_Y"
e2e_wait_pixels "${game[@]}"
e2e_margins_black || e2e_fail "fullscreen is not black outside the picture"

e2e_key alt+Return
e2e_wait_geometry "${windowed[@]}"
e2e_wait_pixels "${game[@]}"
e2e_margins_black || e2e_fail "the window is not black outside the picture after fullscreen"

kill -TERM "$E2E_GAME_PID"
e2e_wait_exit
e2e_expect_status 0
