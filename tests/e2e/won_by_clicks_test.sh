#!/usr/bin/env bash
# A whole game won by mouse in a real window at scale 2, with the board that two slides win
# (the easy-shuffle build): Game by a click, the tile 15 clicked right and back, the victory
# screen ended by a click, the name typed, the best players shown and left by clicks, Exit.
source "$(dirname "$0")/e2e_lib.sh" "$@"

LIGHTGREEN=55FF55

e2e_start_x 1920x1080
e2e_make_play_folder
e2e_start_game
e2e_wait_window
((E2E_SCALE == 2)) || e2e_fail "window opened at scale $E2E_SCALE, want 2"
e2e_wait_menu 0

e2e_click 300 170
e2e_wait_pixels "5 5 $YELLOW" "418 400 $BLUE"
# Cell (2,3) holds 15: it slides right, then back from the corner, which wins.
e2e_click 369 395
e2e_wait_pixels "332 400 $BLUE" "418 400 $LIGHTMAGENTA"
e2e_click 455 395
# The victory screen turns the background Yellow; a click ends it once it waits.
e2e_wait_pixels "600 460 $YELLOW"
e2e_click 320 240
e2e_wait_pixels "100 250 $LIGHTGREEN" "300 200 $BLACK"
# A click in the name does nothing; the name comes from the keyboard.
e2e_click 300 250
e2e_key A l Return
e2e_wait_menu 0
tr -d '\r' <"$E2E_PLAY/rezult.dat" | head -n 2 | paste -sd ' ' | grep -qx 'Al 2' ||
  e2e_fail "the record is not first in rezult.dat: $(head -n 2 "$E2E_PLAY/rezult.dat" | cat -v)"

e2e_click 300 240
e2e_wait_pixels "30 300 $YELLOW"
e2e_click 600 470
e2e_wait_menu 0
e2e_click 300 380
e2e_wait_exit
e2e_expect_status 0
