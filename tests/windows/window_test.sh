#!/usr/bin/env bash
# The Windows program in its window under Wine, on a private X server with a window manager:
# every screen pixel for pixel as the golden pictures (the menu on each item, the game on a
# mixed board, the pause box, the rules pages, the victory, the best players, the name entry),
# Exit, a game won by keys with its record written byte for byte, two games in one folder
# keeping both records, and the run-time error of a missing or unreadable rezult.dat as on Linux. Keys go by XTEST to the focused window
# (Wine drops Shift from keys sent to a window). Wine runs in a prefix of its own, hard-linked
# from a prepared one.
# Last, the launcher of the packed folder seeds the play folder under %APPDATA% and keeps the
# player's results there.
# Usage: window_test.sh GAME-BIN-DIR SOURCE-TREE PREPARED-WINE-PREFIX PACKED-BIN-DIR
set -uo pipefail
bin=$1
source_tree=$2
prepared=$3
packed_bin=$4

# The e2e helpers start the game through this, as they start the Linux binary.
wrapper_dir=$(mktemp -d "${TMPDIR:-/tmp}/fifteen-wine.XXXXXX")
export WINEPREFIX=$wrapper_dir/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cp -al "$prepared" "$WINEPREFIX"
# shellcheck disable=SC2016 # the wrapper's own expansions
printf '#!/bin/sh\nexec wine "${FIFTEEN_BIN:-%s}/${FIFTEEN_PROGRAM:-fifteen}.exe" "$@"\n' "$bin" >"$wrapper_dir/fifteen"
chmod +x "$wrapper_dir/fifteen"

# shellcheck source=tests/e2e/e2e_lib.sh
source "$source_tree/tests/e2e/e2e_lib.sh" "$wrapper_dir/fifteen" "$source_tree"
trap 'wineserver -k 2>/dev/null; e2e_cleanup; rm -rf "$wrapper_dir"' EXIT

# Keys by XTEST to the game's window, focused first.
win_key() {
  xdotool windowactivate --sync "$E2E_WINDOW" >/dev/null 2>&1 || xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null
  xdotool key --delay 80 "$@" 2>>"$E2E_TMP/xdotool.log" || true
}

# The screen part of the window, as the golden picture holds it: the whole 640x480 screen, or
# with "text" the 640x400 text picture that sits 40 pixels down in it.
win_screen_matches() {
  local size=640x480 down=0
  [[ ${2:-} == text ]] && size=640x400 down=40
  e2e_screenshot
  convert "$E2E_SHOT" -crop "$size+$E2E_OFFSET_X+$((E2E_OFFSET_Y + down))" +repage "$E2E_TMP/screen.png"
  [[ $(compare -metric AE "$E2E_TMP/screen.png" "$source_tree/tests/golden/$1.png" null: 2>&1) == 0 ]]
}

# Waits (up to 20 s, for a loaded machine and the victory's rising letters) until the screen is
# the golden picture $1, drawn whole; fails the test when it never is.
win_wait_screen() {
  local i
  for ((i = 0; i < 100; i++)); do
    win_screen_matches "$@" && return 0
    sleep 0.2
  done
  e2e_fail "the screen differs from tests/golden/$1.png"
}

e2e_start_x
e2e_start_wm

echo "-- the menu on each of its items, pixel for pixel, and Exit"
e2e_make_play_folder
e2e_start_game
e2e_wait_window
e2e_wait_menu 0
win_screen_matches shell/menu_game || e2e_fail "the menu differs from tests/golden/shell/menu_game.png"
highlight=1
for item in best_players about exit; do
  win_key Down
  e2e_wait_menu "$highlight"
  win_screen_matches "shell/menu_$item" || e2e_fail "the menu on $item differs from tests/golden/shell/menu_$item.png"
  highlight=$((highlight + 1))
done
win_key Return
e2e_wait_exit 20
e2e_expect_status 0

echo "-- the game screen on its mixed board, the pause box, pixel for pixel"
export FIFTEEN_PROGRAM=fifteen_mixed_shuffle
rm -rf "$E2E_PLAY"
e2e_make_play_folder
e2e_start_game
e2e_wait_window
e2e_wait_menu 0
win_key Return
win_wait_screen puzzle/game_setup
win_key Left Up
win_wait_screen puzzle/cursor_moved
win_key Escape
win_wait_screen puzzle/pause_continue
win_key Down
win_wait_screen puzzle/pause_exit
win_key Return
e2e_wait_menu 0
# A slide and a move, then Continue brings them back as they were.
win_key Return
win_wait_screen puzzle/game_setup
win_key Left space
win_wait_screen puzzle/after_slide
win_key Up
win_wait_screen puzzle/before_pause
win_key Escape Return
win_wait_screen puzzle/before_pause
win_key Escape Down Return
e2e_wait_menu 0
# Continue leaves thin lines in force: the cell left behind is outlined 1 pixel thick.
win_key Return
win_wait_screen puzzle/game_setup
win_key Escape Return Left
win_wait_screen puzzle/after_continue_move
win_key Escape Down Return
e2e_wait_menu 0
echo "-- the rules pages on the text screen, pixel for pixel"
# The pager's reopen seeks the driver in the current directory only.
cp "$packed_bin/../share/fifteen/bgi/"* "$E2E_PLAY/"
win_key Down Down
e2e_wait_menu 2
win_key Return
win_wait_screen rules/first_page text
win_key Return
win_wait_screen rules/second_page text
win_key Escape
win_wait_screen rules/closing_prompt text
win_key q
e2e_wait_menu 0
win_key Up Return
e2e_wait_exit 20
e2e_expect_status 0

echo "-- the victory, the best players and the name entry, pixel for pixel"
export FIFTEEN_PROGRAM=fifteen_easy_shuffle
rm -rf "$E2E_PLAY"
e2e_make_play_folder
printf 'Anna\r\n20\r\nBoris\r\n30\r\nClara\r\n40\r\nDenis\r\n50\r\nElena\r\n60\r\n' >"$E2E_PLAY/rezult.dat"
e2e_start_game
e2e_wait_window
e2e_wait_menu 0
win_key Return
sleep 0.5
win_key Left space Right space
win_wait_screen puzzle/victory
win_key x
sleep 0.5
win_key B o b Return
e2e_wait_menu 0
win_key Down
e2e_wait_menu 1
win_key Return
win_wait_screen results/best_players_after_win
win_key x
e2e_wait_menu 0
win_key Return
sleep 0.5
win_key Left space Right space
win_wait_screen puzzle/victory
win_key x
sleep 0.5
win_key P e t
win_wait_screen results/name_screen_partway
win_key z space BackSpace
sleep 0.5
win_screen_matches results/name_screen_partway || e2e_fail "refused keys drew in the name entry"
win_key Return
e2e_wait_menu 0
win_key Up Return
e2e_wait_exit 20
e2e_expect_status 0

echo "-- a missing and an unreadable rezult.dat"
for case in "missing 2" "folder 5"; do
  read -r what code <<<"$case"
  rm -rf "$E2E_PLAY"
  e2e_make_play_folder
  rm -f "$E2E_PLAY/rezult.dat"
  [[ $what == folder ]] && mkdir "$E2E_PLAY/rezult.dat"
  e2e_start_game
  e2e_wait_exit 20
  e2e_expect_status "$code"
  grep -qaE $'^Runtime error 00'"$code"$' at [0-9A-F]{4}:[0-9A-F]{4}\\.\r$' "$E2E_TMP/stdout" ||
    e2e_fail "$what rezult.dat: no run-time error $code line: $(cat -v "$E2E_TMP/stdout")"
  [[ $(wc -c <"$E2E_TMP/stdout") == 33 ]] || e2e_fail "$what rezult.dat: stdout holds more than one CR LF line"
done

# Plays the easy board to the record entry in the window E2E_WINDOW.
win_to_name_entry() {
  win_key Return
  sleep 0.5
  win_key Left space Right space
  sleep 2
  win_key x
  sleep 0.5
}

echo "-- a game won by keys, its record byte for byte"
export FIFTEEN_PROGRAM=fifteen_easy_shuffle
rm -rf "$E2E_PLAY"
e2e_make_play_folder
e2e_start_game
e2e_wait_window
e2e_wait_menu 0
win_to_name_entry
win_key b o b Return
sleep 1
win_key Up Return
e2e_wait_exit 20
e2e_expect_status 0
printf 'bob\r\n2\r\nSergey\r\n150\r\nNatasha\r\n212\r\nVladimir\r\n267\r\nOlga\r\n318\r\n' >"$E2E_TMP/expected"
cmp -s "$E2E_PLAY/rezult.dat" "$E2E_TMP/expected" ||
  e2e_fail "rezult.dat is not the table with bob first: $(cat -v "$E2E_PLAY/rezult.dat")"

echo "-- two games in one folder keep both records"
# The first waits in its name entry while the second is won and saved over the table both
# read at their start; the first's save then keeps the second's record.
rm -rf "$E2E_PLAY"
e2e_make_play_folder
e2e_start_game
first_pid=$E2E_GAME_PID
e2e_wait_window
first_window=$E2E_WINDOW
e2e_wait_menu 0
win_to_name_entry
(cd "$E2E_PLAY" && exec "$wrapper_dir/fifteen" >"$E2E_TMP/stdout2" 2>&1 </dev/null) &
second_pid=$!
E2E_WINDOW=
for ((i = 0; i < 200; i++)); do
  E2E_WINDOW=$(xdotool search --onlyvisible --name '^Fifteen$' 2>/dev/null | grep -vx "$first_window" | head -n 1)
  [[ -n $E2E_WINDOW ]] && break
  sleep 0.1
done
[[ -n $E2E_WINDOW ]] || e2e_fail "the second game's window did not appear"
e2e_wait_menu 0
win_to_name_entry
win_key d a n Return
sleep 1
win_key Up Return
wait "$second_pid" || e2e_fail "the second game ended with $?"
E2E_WINDOW=$first_window
win_key a m y Return
sleep 1
win_key Up Return
E2E_GAME_PID=$first_pid
e2e_wait_exit 20
e2e_expect_status 0
printf 'dan\r\n2\r\namy\r\n2\r\nSergey\r\n150\r\nNatasha\r\n212\r\nVladimir\r\n267\r\n' >"$E2E_TMP/expected"
cmp -s "$E2E_PLAY/rezult.dat" "$E2E_TMP/expected" ||
  e2e_fail "rezult.dat has not both records: $(cat -v "$E2E_PLAY/rezult.dat")"
echo "-- the launcher seeds the play folder under %APPDATA% and keeps the player's results"
export FIFTEEN_BIN=$packed_bin FIFTEEN_PROGRAM=fifteen-launcher
play_folder=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type d -path '*/AppData/Roaming' | head -n 1)/fifteen
for run in first again; do
  e2e_start_game
  e2e_wait_window
  e2e_wait_menu 0
  win_key Up Return
  e2e_wait_exit 20
  e2e_expect_status 0
  cmp -s "$play_folder/pravila.dat" "$source_tree/data/pravila.dat" || e2e_fail "$run run: the rules were not put into $play_folder"
  if [[ $run == first ]]; then
    cmp -s "$play_folder/rezult.dat" "$source_tree/data/rezult.dat" || e2e_fail "the first run did not seed $play_folder/rezult.dat"
    printf 'Ann\r\n30\r\nBob\r\n45\r\nCyd\r\n60\r\nDee\r\n75\r\nEve\r\n90\r\n' >"$E2E_TMP/own"
    cp "$E2E_TMP/own" "$play_folder/rezult.dat"
  else
    cmp -s "$play_folder/rezult.dat" "$E2E_TMP/own" || e2e_fail "the launcher overwrote the player's results"
  fi
done
echo "the window tests under Wine passed"
