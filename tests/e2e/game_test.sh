#!/usr/bin/env bash
# A game in a real window: Game from the menu shows the board with the cursor on the empty
# cell, Up moves the cursor, Esc opens the pause box, Down and Enter leave for the menu.
source "$(dirname "$0")/e2e_lib.sh" "$@"

e2e_open_menu

e2e_key Return
# Yellow title bar, LightGray background, Cyan counter box; the cursor's Blue outline on
# cell (3,3) (left edge x 418), cell (3,2) above it outlined in LightMagenta.
e2e_wait_pixels "5 5 $YELLOW" "600 300 $LIGHTGRAY" "15 150 $CYAN" \
  "418 400 $BLUE" "485 420 $LIGHTCYAN" "418 310 $LIGHTMAGENTA" "485 340 $LIGHTCYAN"

e2e_key Up
e2e_wait_pixels "418 310 $BLUE" "418 400 $LIGHTMAGENTA" "5 5 $YELLOW"

e2e_key Escape
# The pause box on black: its Blue frame, the Yellow bar on Continue.
e2e_wait_pixels "600 300 $BLACK" "243 220 $BLUE" "255 205 $YELLOW" "255 235 $BLACK"

e2e_key Down
e2e_wait_pixels "243 220 $BLUE" "255 235 $YELLOW" "255 205 $BLACK"

e2e_key Return
e2e_wait_menu 0

e2e_key Up Return
e2e_wait_exit
e2e_expect_status 0
