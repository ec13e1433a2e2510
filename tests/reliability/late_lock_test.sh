#!/usr/bin/env bash
# Games in one play folder whose saves find the lock held: from outside ("held": one game has
# saved, then flock(1) holds the lock 5 s while the others save; "held-long": all save while
# it is held 10 s), or by a game whose sync to the disk takes 5 s under it ("slow-fsync": the
# others save 0.5 s after that one). Every record due is in the table afterwards, and a
# waiting game draws its screen anew, unchanged, when it is raised.
# Arguments: EASY-SHUFFLE-BINARY SOURCE-TREE CLOSE-HELPER E2E-LIBRARY held|held-long|slow-fsync GAMES
library=${4:?e2e_lib.sh}
situation=${5:?held, held-long or slow-fsync}
games=${6:?number of games}
# shellcheck source=../e2e/e2e_lib.sh
source "$library" "$1" "$2" "$3"
# shellcheck source=late_lock_games.sh
source "$(dirname "$0")/late_lock_games.sh"
e2e_require flock
[[ $situation != slow-fsync ]] || e2e_require strace

# Tall enough that the windows open at scale 1, 640x480.
e2e_start_x 1024x768
e2e_make_play_folder
cp "$E2E_PLAY/rezult.dat" "$E2E_TMP/first-table"

for ((index = 0; index < games; index++)); do game_start "$index"; done
for ((index = 0; index < games; index++)); do game_play_to_name "$index"; done

# Holds the lock from outside for $1 seconds, once it has it.
hold_lock() {
  (cd "$E2E_PLAY" && exec flock -x .rezult.dat.lock sleep "$1") &
  HOLDER_PID=$!
  local i
  for ((i = 0; i < 100; i++)); do
    ! (cd "$E2E_PLAY" && flock -n .rezult.dat.lock true) && return 0
    sleep 0.05
  done
  e2e_fail "flock did not take the lock"
}

# The pixels of the last screenshot.
shot_pixels() { convert "$E2E_SHOT" rgb:- | md5sum; }

# Game $1's name screen as it stands, once it shows above the other games.
shoot_game() {
  game_focus "$1"
  e2e_wait_pixels "100 250 $LIGHTGREEN" "300 200 $BLACK"
  shot_pixels >"$E2E_TMP/before$1"
}

# Game $1 waits for the lock: raised again above another game, it draws its screen anew, as it
# was before its save began.
expect_waiting_screen_unchanged() {
  game_focus $((($1 + 1) % games))
  game_focus "$1"
  local i
  for ((i = 0; i < 25; i++)); do
    e2e_screenshot && [[ $(shot_pixels) == "$(cat "$E2E_TMP/before$1")" ]] && return 0
    sleep 0.2
  done
  e2e_fail "game $1's window, waiting for the lock, does not show its name screen as it was"
}

first_waiting=0
[[ $situation == held-long ]] || first_waiting=1
shoot_game "$first_waiting"
case $situation in
  held)
    game_save 0
    game_wait_saved 0 20
    hold_lock 5
    ;;
  held-long)
    hold_lock 10
    ;;
  slow-fsync)
    # Its third sync is the first one under the lock (the record kept beside the file takes
    # two); FIFTEEN_TEST_SLOWED_SYNC may name another.
    strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=5000000:when="${FIFTEEN_TEST_SLOWED_SYNC:-3}" \
      -p "${GAME_PIDS[0]}" 2>"$E2E_TMP/strace.log" &
    STRACE_PID=$!
    sleep 1
    kill -0 "$STRACE_PID" 2>/dev/null || e2e_skip "strace cannot trace here: $(cat "$E2E_TMP/strace.log")"
    game_save 0
    sleep 0.5
    ;;
  *) e2e_fail "unknown situation: $situation" ;;
esac
for ((index = first_waiting; index < games; index++)); do game_save "$index"; done
sleep 0.5
expect_waiting_screen_unchanged "$first_waiting"
for ((index = 0; index < games; index++)); do game_wait_saved "$index" 40; done
[[ -z ${HOLDER_PID:-} ]] || wait "$HOLDER_PID"
[[ -z ${STRACE_PID:-} ]] || kill "$STRACE_PID" 2>/dev/null
games_exit
games_expect_every_record "$games"
# A game that waited past 3 s said once which lock it waited for.
if [[ $situation != slow-fsync ]]; then
  for ((index = first_waiting; index < games; index++)); do
    said=$(grep -c 'the record waits to be saved: ./.rezult.dat.lock is held by another program' "$E2E_TMP/stderr$index")
    [[ $said == 1 ]] || e2e_fail "game $index said $said times what it waits for: $(cat "$E2E_TMP/stderr$index")"
  done
fi
exit 0
