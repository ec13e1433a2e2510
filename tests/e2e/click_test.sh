#!/usr/bin/env bash
# The game played by mouse in a real window on a display of the size given, in a window
# resized to WIDTH HEIGHT when those are given (so that the screen is scaled and centred with
# a black border, or shrunk): clicks on the border of the best players do nothing, a click on
# Game starts a game, a click on a tile next to the empty cell slides it, a click on a far
# tile walks the cursor there, a right click opens the pause box, a click on "Exit " leaves
# it, a click on Exit ends the program.
source "$(dirname "$0")/e2e_lib.sh" "$@"

display_size=${4:?display size}
e2e_open_menu "$display_size"
if [[ -n ${5:-} ]]; then
  xdotool windowsize "$E2E_WINDOW" "$5" "$6"
  e2e_wait_geometry "$5" "$6"
  e2e_wait_menu 0
fi

# Best players by a click. Any click inside the screen goes back to the menu, so clicks on
# the black border, which are nothing, leave it there.
e2e_click 300 240
e2e_wait_pixels "30 300 $YELLOW"
if ((E2E_OFFSET_X > 0)); then
  e2e_click_window $((E2E_OFFSET_X / 2)) $((E2E_WINDOW_HEIGHT / 2))
  e2e_click_window $((E2E_WINDOW_WIDTH - 1)) $((E2E_WINDOW_HEIGHT / 2))
fi
if ((E2E_OFFSET_Y > 0)); then
  e2e_click_window $((E2E_WINDOW_WIDTH / 2)) $((E2E_OFFSET_Y / 2))
  e2e_click_window $((E2E_WINDOW_WIDTH / 2)) $((E2E_WINDOW_HEIGHT - 1))
fi
sleep 0.5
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
# The pause box on black, the Yellow bar on Continue (its thin frame is blended when shrunk).
e2e_wait_pixels "600 300 $BLACK" "255 205 $YELLOW" "255 235 $BLACK"

e2e_click 300 235
e2e_wait_menu 0

e2e_click 300 380
e2e_wait_exit
e2e_expect_status 0
