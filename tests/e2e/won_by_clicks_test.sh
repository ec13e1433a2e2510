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
# The victory screen turns the background Yellow. A click while its letters rise answers a
# picture still moving and is dropped: the screen goes on to "You are win" in Red and waits.
# A click then ends it.
e2e_wait_pixels "600 460 $YELLOW"
e2e_click 320 240
# The click was made while the banner rose when, after it, the victory screen still shows and
# the banner's last stroke (the short Red line at the right, drawn just before the words) is
# not there yet. On a loaded machine the screenshots may be so slow that the click came later:
# then it may end the screen, and the drop is not what this run can tell.
e2e_screenshot || e2e_fail "no screenshot of the victory screen"
if [[ $(e2e_pixel 600 460) == "$YELLOW" && $(e2e_pixel 472 355) != AA0000 ]]; then
  e2e_wait_region_has 100 50 300 45 AA0000 "no \"You are win\" after a click during the letters"
  sleep 0.5
  e2e_pixels_are "600 460 $YELLOW" "100 250 $YELLOW" || e2e_fail "a click while the letters rose ended the victory screen"
  e2e_click 320 240
else
  echo "the click came after the letters had risen; its drop is not checked in this run" >&2
  for ((i = 0; i < 50; i++)); do
    e2e_pixels_are "100 250 $LIGHTGREEN" "300 200 $BLACK" && break
    # Below the name's frame, so that a click the late one already answered types nothing.
    if e2e_region_has 100 50 300 45 AA0000 && [[ $(e2e_pixel 100 250) == "$YELLOW" ]]; then
      e2e_click 300 350
      break
    fi
    sleep 0.2
  done
fi
e2e_wait_pixels "100 250 $LIGHTGREEN" "300 200 $BLACK"
# A click below the name's frame does nothing (one inside it would type the account's name);
# the name comes from the keyboard.
e2e_click 300 350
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
