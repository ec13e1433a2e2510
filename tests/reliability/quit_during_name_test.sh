#!/usr/bin/env bash
# SIGTERM, or closing the window, while a record's name is being typed in the real window:
# the record is saved with the name typed so far, and the program ends with exit code 0.
# Arguments: EASY-SHUFFLE-BINARY SOURCE-TREE CLOSE-HELPER E2E-LIBRARY term|close
library=${4:?e2e_lib.sh}
way=${5:?term or close}
# shellcheck source=../e2e/e2e_lib.sh
source "$library" "$1" "$2" "$3"

LIGHTGREEN=55FF55

e2e_open_menu

e2e_key Return
e2e_wait_pixels "5 5 $YELLOW" "600 300 $LIGHTGRAY"
e2e_key Left space Right space
# The key that ends the victory screen, then the name screen's LightGreen frames.
e2e_key x
e2e_wait_pixels "100 250 $LIGHTGREEN" "98 250 $LIGHTGREEN" "300 200 $BLACK"
e2e_key A l
# Both letters drawn: the second stands from x 160.
e2e_wait_region_has 160 230 40 50 "$LIGHTGREEN" "the name's second letter was never drawn"

case $way in
  term) kill -TERM "$E2E_GAME_PID" ;;
  close)
    [[ -x $E2E_CLOSE ]] || e2e_skip "no close helper"
    "$E2E_CLOSE" "$E2E_WINDOW" || e2e_fail "the close request could not be sent"
    ;;
  *) e2e_fail "unknown way to quit: $way" ;;
esac
e2e_wait_exit
e2e_expect_status 0
printf 'Al\r\n2\r\nSergey\r\n150\r\nNatasha\r\n212\r\nVladimir\r\n267\r\nOlga\r\n318\r\n' >"$E2E_TMP/expected"
cmp -s "$E2E_PLAY/rezult.dat" "$E2E_TMP/expected" ||
  e2e_fail "rezult.dat is not the table with Al first: $(cat -v "$E2E_PLAY/rezult.dat")"
[[ -z $(find "$E2E_PLAY" -name '.rezult.dat.*' ! -name .rezult.dat.lock) ]] || e2e_fail "a temporary file was left beside rezult.dat"
