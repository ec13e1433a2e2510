#!/usr/bin/env bash
# The window on a large display opens at twice 640x480; resized, it shows the screen at the
# largest whole scale that fits, centred, with black around.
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
sleep 0.5
e2e_measure_window
((E2E_SCALE == 1 && E2E_OFFSET_X == 180 && E2E_OFFSET_Y == 110)) ||
  e2e_fail "after resize: scale $E2E_SCALE, offset $E2E_OFFSET_X,$E2E_OFFSET_Y"
e2e_wait_pixels "-1 -1 $BLACK" "640 480 $BLACK" "-180 -110 $BLACK"
e2e_wait_menu 0

e2e_key Down
e2e_wait_menu 1
kill -TERM "$E2E_GAME_PID"
e2e_wait_exit
e2e_expect_status 0
