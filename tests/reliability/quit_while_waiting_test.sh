#!/usr/bin/env bash
# A game whose save waits for a lock held from outside: its window, resized meanwhile, shows
# the name screen at the new size; a window close, SIGTERM, SIGINT or SIGHUP ends it with exit
# code 0 (within a generous bound here; scripts/measure-save-wait.sh measures how soon); and
# the record it could not save is in the table once the next game in that folder has started.
# Prints "quit latency: N ms".
# Arguments: EASY-SHUFFLE-BINARY SOURCE-TREE CLOSE-HELPER E2E-LIBRARY close|term|int|hup
library=${4:?e2e_lib.sh}
way=${5:?close, term, int or hup}
# shellcheck source=../e2e/e2e_lib.sh
source "$library" "$1" "$2" "$3"
# shellcheck source=late_lock_games.sh
source "$(dirname "$0")/late_lock_games.sh"
e2e_require flock
[[ $way != close || -x $E2E_CLOSE ]] || e2e_skip "no close helper"

e2e_start_x 1600x1200
e2e_make_play_folder
cp "$E2E_PLAY/rezult.dat" "$E2E_TMP/first-table"
game_start 0
# The window opens at scale 2 on this screen; a smaller one shows the resize.
xdotool windowsize "${GAME_WINDOWS[0]}" 640 480
game_focus 0
e2e_wait_geometry 640 480
game_play_to_name 0

# The lock is flock's own (-o: not the command's), so it goes with flock.
(cd "$E2E_PLAY" && exec flock -o -x .rezult.dat.lock sleep 600) &
holder=$!
for ((i = 0; i < 100; i++)); do
  ! (cd "$E2E_PLAY" && flock -n .rezult.dat.lock true) && break
  sleep 0.05
done
game_save 0
sleep 0.5
xdotool windowsize "$E2E_WINDOW" 1280 960
e2e_wait_geometry 1280 960
e2e_wait_pixels "100 250 $LIGHTGREEN" "98 250 $LIGHTGREEN" "300 200 $BLACK" "527 260 $LIGHTGREEN"
e2e_margins_black || e2e_fail "the resized window shows more than the screen"
kept=$(find "$E2E_PLAY" -name '.rezult.dat.kept.*')
[[ -n $kept ]] || e2e_fail "no record is kept beside rezult.dat while the save waits"
cmp -s "$E2E_PLAY/rezult.dat" "$E2E_TMP/first-table" || e2e_fail "rezult.dat was written without the lock"

start=$EPOCHREALTIME
e2e_quit "$way"
wait "$E2E_GAME_PID"
E2E_STATUS=$?
end=$EPOCHREALTIME
E2E_GAME_PID=
latency=$(((${end/./} - ${start/./}) / 1000))
echo "quit latency: $latency ms"
e2e_expect_status 0
((latency < 5000)) || e2e_fail "the game took $latency ms to end"
grep -q 'the record is kept beside rezult.dat until a game in this folder saves it' "$E2E_TMP/stderr0" ||
  e2e_fail "the game did not say that its record is kept: $(cat "$E2E_TMP/stderr0")"

kill "$(pgrep -P "$holder")" "$holder"
wait "$holder" 2>/dev/null
GAME_PIDS=()
GAME_WINDOWS=()
game_start 0
game_focus 0
e2e_wait_menu 0
games_exit
games_expect_every_record 1
exit 0
