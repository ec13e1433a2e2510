#!/usr/bin/env bash
# A window made smaller than any sensible size by the window manager (200x100 under evilwm)
# still shows the whole screen, shrunk and centred, and a click lands where it is shown:
# on "Best players", then on "Exit ".
source "$(dirname "$0")/e2e_lib.sh" "$@"

e2e_start_x 1024x768
e2e_start_wm
e2e_make_play_folder
e2e_start_game_at_menu

xdotool windowsize "$E2E_WINDOW" 200 100
e2e_wait_geometry 200 100
# The largest 4:3 size that fits: 133x100, from x 33.
((E2E_SCALE == 0 && E2E_SHOWN_WIDTH == 133 && E2E_SHOWN_HEIGHT == 100 && E2E_OFFSET_X == 33 && E2E_OFFSET_Y == 0)) ||
  e2e_fail "at 200x100: scale $E2E_SCALE, ${E2E_SHOWN_WIDTH}x$E2E_SHOWN_HEIGHT at $E2E_OFFSET_X,$E2E_OFFSET_Y"
e2e_wait_menu 0
e2e_margins_black || e2e_fail "the 200x100 window is not black outside the picture"
# The picture reaches its four corners, the bottom right one too: LightBlue just inside each.
for xy in "33 0" "165 0" "33 99" "165 99"; do
  read -r x y <<<"$xy"
  [[ $(e2e_window_pixel "$x" "$y") == "$LIGHTBLUE" ]] || e2e_fail "window pixel $xy is $(e2e_window_pixel "$x" "$y")"
done

e2e_click 300 240
e2e_wait_pixels "30 300 $YELLOW"
e2e_click 10 10
e2e_wait_menu 0
e2e_click 300 380
e2e_wait_exit
e2e_expect_status 0
