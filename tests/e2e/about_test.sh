#!/usr/bin/env bash
# "About this game" in a real window: the rules paged on the text screen with Enter, the
# closing prompt, and a key there bringing the graphics menu back in the same window.
source "$(dirname "$0")/e2e_lib.sh" "$@"

e2e_start_x
e2e_make_play_folder
# The pager's reopen seeks the driver in the current directory only.
e2e_copy_driver_files
# Sixty lines of full blocks (code page 866 byte 219): pages of 24, 24 and 12 lines. The
# second page's blocks stand 40 columns further right, so the two pages tell apart.
{
  for ((i = 0; i < 24; i++)); do printf '\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\r\n'; done
  for ((i = 0; i < 24; i++)); do printf '%40s\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\r\n' ''; done
  for ((i = 0; i < 12; i++)); do printf '\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\r\n'; done
} >"$E2E_PLAY/pravila.dat"

# Text cell (column, row), counted from 1, in screen pixels: the 640x400 text picture sits
# 40 pixels down in the 640x480 screen area. The middle of the cell is checked.
cell() { echo "$((($1 - 1) * 8 + 4)) $((40 + ($2 - 1) * 16 + 8))"; }

e2e_start_game
e2e_wait_window
window=$E2E_WINDOW
e2e_wait_menu 0

e2e_key Down Down
e2e_wait_menu 2
e2e_key Return
# Page 1: lines 1 to 24 on rows 1 to 24, each after nine blanks, so blocks in columns 10 to 19.
e2e_wait_pixels "$(cell 15 5) $LIGHTGRAY" "$(cell 55 5) $BLACK" "$(cell 15 24) $LIGHTGRAY" \
  "$(cell 5 5) $BLACK" "0 10 $BLACK" "0 470 $BLACK"

e2e_key Return
# Page 2: its lines have scrolled up to rows 1 to 24 with their blocks in columns 50 to 59.
e2e_wait_pixels "$(cell 55 5) $LIGHTGRAY" "$(cell 15 5) $BLACK" "$(cell 55 24) $LIGHTGRAY"

e2e_key Return
# Page 3 ends the file and is not waited on: the closing prompt on a cleared screen, row 12.
e2e_wait_pixels "$(cell 55 5) $BLACK" "$(cell 15 5) $BLACK" "$(cell 55 24) $BLACK"
e2e_screenshot
e2e_region_has 160 216 312 16 "$LIGHTGRAY" || e2e_fail "no closing prompt on row 12"

e2e_key space
e2e_wait_menu 0
[[ $(xdotool search --name '^Fifteen$' | head -n 1) == "$window" ]] || e2e_fail "the menu came back in another window"

e2e_key Up Return
e2e_wait_exit
e2e_expect_status 0
