#!/usr/bin/env bash
# The game played by mouse in a real window, on a display of the size given (1024x768: scale
# 1; 1920x1080: scale 2, then resized so that a black border lies around the screen): a click
# on Game starts a game, a click on a tile next to the empty cell slides it, a right click
# opens the pause box, a click on "Exit " leaves it, a click on Exit ends the program.
source "$(dirname "$0")/e2e_lib.sh" "$@"

display_size=${4:?display size}
e2e_start_x "$display_size"
e2e_make_play_folder
e2e_start_game
e2e_wait_window
e2e_wait_menu 0

if ((E2E_SCALE == 2)); then
  xdotool windowsize "$E2E_WINDOW" 1400 1000
  sleep 0.5
  e2e_measure_window
  ((E2E_SCALE == 2 && E2E_OFFSET_X == 60 && E2E_OFFSET_Y == 20)) ||
    e2e_fail "after resize: scale $E2E_SCALE, offset $E2E_OFFSET_X,$E2E_OFFSET_Y"
  e2e_wait_menu 0
  # On the black border beside the last item and above the first: nothing happens, so the
  # click on Best players below finds the menu as it was.
  e2e_click_window 30 770
  e2e_click_window 700 10
fi

# Best players by a click, and any click back to the menu.
e2e_click 300 240
e2e_wait_pixels "30 300 $YELLOW"
e2e_click 10 10
e2e_wait_menu 0

e2e_click 300 170
# The game: the cursor's Blue outline on the empty cell (3,3), cell (2,3) beside it LightMagenta.
e2e_wait_pixels "5 5 $YELLOW" "418 400 $BLUE" "332 400 $LIGHTMAGENTA"

# Cell (2,3) slides right into the empty cell; the cursor stands on it, now empty.
e2e_click 369 395
e2e_wait_pixels "332 400 $BLUE" "418 400 $LIGHTMAGENTA" "5 5 $YELLOW"

# A click on a far tile walks the cursor there: cell (0,0).
e2e_click 197 137
e2e_wait_pixels "160 140 $BLUE" "332 400 $LIGHTMAGENTA"

e2e_click 320 240 3
# The pause box on black: its Blue frame, the Yellow bar on Continue.
e2e_wait_pixels "600 300 $BLACK" "243 220 $BLUE" "255 205 $YELLOW" "255 235 $BLACK"

e2e_click 300 235
e2e_wait_menu 0

e2e_click 300 380
e2e_wait_exit
e2e_expect_status 0
