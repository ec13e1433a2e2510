#!/usr/bin/env bash
# The best-players screen in a real window: the table in its double frame, any key back to the
# menu, and an arrow key that leaves it moves the menu's highlight with its second byte.
source "$(dirname "$0")/e2e_lib.sh" "$@"

best_players_checks=("5 5 $LIGHTBLUE" "13 300 $LIGHTMAGENTA" "11 300 $LIGHTBLUE" "9 300 $LIGHTMAGENTA"
  "600 420 $YELLOW" "30 420 $YELLOW")

e2e_open_menu

e2e_key Down
e2e_wait_menu 1
e2e_key Return
e2e_wait_pixels "${best_players_checks[@]}"
# Row 1 is drawn in LightMagenta, rows 2 to 5 in LightBlue, each from x 40 and 50 pixels apart.
e2e_screenshot
e2e_region_has 40 150 560 30 "$LIGHTMAGENTA" || e2e_fail "no LightMagenta row 1 at y 150"
for y in 200 250 300 350; do
  e2e_region_has 40 "$y" 560 30 "$LIGHTBLUE" || e2e_fail "no LightBlue row at y $y"
done

e2e_key x
e2e_wait_menu 0

e2e_key Down Return
e2e_wait_pixels "${best_players_checks[@]}"
e2e_key Down
e2e_wait_menu 1

e2e_key Up Up Return
e2e_wait_exit
e2e_expect_status 0
