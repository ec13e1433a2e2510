#!/usr/bin/env bash
# Closing the window, SIGTERM, SIGINT or SIGHUP in the middle of a screen that does not wait
# for a key in the ordinary way (the victory animation, made of Delays; the pause box; a page
# of the rules on the text console) ends the program at once with exit code 0, and only a
# record being named would be saved: the results table is as it was.
# Arguments: EASY-SHUFFLE-BINARY SOURCE-TREE CLOSE-HELPER victory|pause|rules close|term|int|hup
source "$(dirname "$0")/e2e_lib.sh" "$@"
screen=${4:?victory, pause or rules}
way=${5:?close, term, int or hup}

e2e_start_x
e2e_make_play_folder
cp "$E2E_PLAY/rezult.dat" "$E2E_TMP/rezult.before"
e2e_start_game_at_menu

case $screen in
  victory)
    e2e_key Return
    e2e_wait_pixels "5 5 $YELLOW" "600 300 $LIGHTGRAY"
    # Two slides win this board; the animation starts on a Yellow ground and lasts seconds.
    e2e_key Left space Right space
    e2e_wait_pixels "600 300 $YELLOW" "5 5 $YELLOW"
    ;;
  pause)
    e2e_key Return
    e2e_wait_pixels "5 5 $YELLOW" "600 300 $LIGHTGRAY"
    e2e_key Escape
    e2e_wait_pixels "600 300 $BLACK" "243 220 $BLUE" "255 205 $YELLOW"
    ;;
  rules)
    e2e_key Down Down
    e2e_wait_menu 2
    e2e_key Return
    e2e_wait_pixels "0 10 $BLACK" "0 470 $BLACK"
    ;;
  *) e2e_fail "unknown screen: $screen" ;;
esac

e2e_quit "$way"
# Well before the animation could have ended by itself.
e2e_wait_exit 1
e2e_expect_status 0
cmp -s "$E2E_PLAY/rezult.dat" "$E2E_TMP/rezult.before" || e2e_fail "the results table changed"
