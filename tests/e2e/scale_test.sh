#!/usr/bin/env bash
# The window on a large display opens at twice 640x480; resized, it shows the screen whole and
# centred with black around: at the largest whole scale that fits, or shrunk to the largest
# 4:3 size that fits a window smaller than the screen.
source "$(dirname "$0")/e2e_lib.sh" "$@"

e2e_start_x 1920x1080
e2e_make_play_folder
e2e_start_game
e2e_wait_window
((E2E_SCALE == 2 && E2E_OFFSET_X == 0 && E2E_OFFSET_Y == 0)) ||
  e2e_fail "window opened at scale $E2E_SCALE, offset $E2E_OFFSET_X,$E2E_OFFSET_Y (want scale 2 exactly)"
e2e_wait_menu 0
# Both pixels of a doubled screen pixel carry its colour: (605,195) is the bar's last corner.
e2e_screenshot
for xy in "1210 390" "1211 391" "1212 392"; do
  read -r x y <<<"$xy"
  got=$(convert "$E2E_SHOT" -crop "1x1+$x+$y" +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | tr -d '#')
  want=$MAGENTA
  [[ $xy == "1212 392" ]] && want=$LIGHTBLUE
  [[ $got == "$want" ]] || e2e_fail "window pixel $xy is $got, want $want"
done

xdotool windowsize "$E2E_WINDOW" 1000 700
e2e_wait_geometry 1000 700
((E2E_SCALE == 1 && E2E_OFFSET_X == 180 && E2E_OFFSET_Y == 110)) ||
  e2e_fail "after resize: scale $E2E_SCALE, offset $E2E_OFFSET_X,$E2E_OFFSET_Y"
e2e_wait_menu 0
e2e_margins_black || e2e_fail "the 1000x700 window is not black outside the picture"

e2e_key Down
e2e_wait_menu 1

# Smaller than the screen: 266x200 of the 300x200 window, from x 17.
xdotool windowsize "$E2E_WINDOW" 300 200
e2e_wait_geometry 300 200
((E2E_SCALE == 0 && E2E_SHOWN_WIDTH == 266 && E2E_SHOWN_HEIGHT == 200 && E2E_OFFSET_X == 17 && E2E_OFFSET_Y == 0)) ||
  e2e_fail "at 300x200: scale $E2E_SCALE, ${E2E_SHOWN_WIDTH}x$E2E_SHOWN_HEIGHT at $E2E_OFFSET_X,$E2E_OFFSET_Y"
e2e_wait_menu 1
e2e_margins_black || e2e_fail "the 300x200 window is not black outside the picture"
# The picture reaches its corners: LightBlue just inside each one.
for xy in "17 0" "282 0" "17 199" "282 199"; do
  read -r x y <<<"$xy"
  [[ $(e2e_window_pixel "$x" "$y") == "$LIGHTBLUE" ]] || e2e_fail "window pixel $xy is $(e2e_window_pixel "$x" "$y")"
done

xdotool windowsize "$E2E_WINDOW" 1000 900
e2e_wait_geometry 1000 900
((E2E_SCALE == 1 && E2E_OFFSET_X == 180 && E2E_OFFSET_Y == 210)) ||
  e2e_fail "at 1000x900: scale $E2E_SCALE, offset $E2E_OFFSET_X,$E2E_OFFSET_Y"
e2e_wait_menu 1
e2e_margins_black || e2e_fail "the 1000x900 window is not black outside the picture"

kill -TERM "$E2E_GAME_PID"
e2e_wait_exit
e2e_expect_status 0
