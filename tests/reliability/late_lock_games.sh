# Several games in windows of their own in one play folder, each won and its record named,
# then saved at a moment the test chooses. For the tests that sources it after e2e_lib.sh.
# The e2e_ helpers' variables are set here for them.
# shellcheck shell=bash disable=SC2034

LIGHTGREEN=55FF55
GAME_PIDS=()
GAME_WINDOWS=()

# The name of game $1 (0-based) and the slides its board takes: 2, 4, 6, ... up to 30.
game_name() { printf 'Game%s' "$(($1 + 1))"; }
game_count() { echo $((2 * ($1 + 1))); }

# Makes game $1 the one the e2e_ helpers look at and the keys go to, raised above the others,
# which makes it draw itself anew.
game_focus() {
  E2E_GAME_PID=${GAME_PIDS[$1]}
  E2E_WINDOW=${GAME_WINDOWS[$1]}
  xdotool windowraise "$E2E_WINDOW" windowfocus --sync "$E2E_WINDOW" 2>>"$E2E_TMP/xdotool.log" || true
  e2e_measure_window
}

# Starts game $1, behind the command $2... when given, and waits for its window.
game_start() {
  local index=$1
  shift
  (cd "$E2E_PLAY" && exec env -u FIFTEEN_STOP_BOX "$@" "$E2E_BIN" >"$E2E_TMP/stdout$index" 2>"$E2E_TMP/stderr$index" </dev/null) &
  GAME_PIDS[index]=$!
  local i window=
  for ((i = 0; i < 200; i++)); do
    window=$(xdotool search --all --onlyvisible --pid "${GAME_PIDS[index]}" --name '^Fifteen$' 2>/dev/null | head -n 1)
    [[ -n $window ]] && break
    kill -0 "${GAME_PIDS[index]}" 2>/dev/null || e2e_fail "game $index ended before its window appeared"
    sleep 0.1
  done
  [[ -n $window ]] || e2e_fail "game $index showed no window"
  GAME_WINDOWS[index]=$window
}

# Plays game $1 from the menu to its won board and types its name; the Enter that saves is
# left to game_save.
game_play_to_name() {
  local index=$1 slides k
  game_focus "$index"
  e2e_wait_menu 0
  e2e_key Return
  e2e_wait_pixels "5 5 $YELLOW" "600 300 $LIGHTGRAY"
  slides=$(($(game_count "$index") / 2))
  # The empty cell walks the board row by row from its corner and back the same way: the board
  # is in order again only at the last slide.
  local snake=(Left Left Left Up Right Right Right Up Left Left Left Up Right Right Right)
  declare -A opposite=([Left]=Right [Right]=Left [Up]=Down)
  for ((k = 0; k < slides; k++)); do e2e_key "${snake[k]}" space; done
  for ((k = slides - 1; k >= 0; k--)); do e2e_key "${opposite[${snake[k]}]}" space; done
  e2e_key x
  e2e_wait_pixels "100 250 $LIGHTGREEN" "98 250 $LIGHTGREEN" "300 200 $BLACK"
  local name
  name=$(game_name "$index")
  # shellcheck disable=SC2046
  e2e_key $(grep -o . <<<"$name")
  # The last letter drawn: letter n stands from x 80 + 40 n.
  e2e_wait_region_has $((80 + 40 * ${#name})) 230 40 50 "$LIGHTGREEN" "game $index's name was never drawn"
}

game_save() {
  E2E_WINDOW=${GAME_WINDOWS[$1]}
  xdotool windowfocus --sync "$E2E_WINDOW" 2>>"$E2E_TMP/xdotool.log" || true
  e2e_key Return
}

# Waits up to $2 seconds for game $1 to be back at its menu: its save is done.
game_wait_saved() {
  local index=$1 limit=$2 i checks
  mapfile -t checks < <(e2e_menu_checks 0)
  for ((i = 0; i < limit * 5; i++)); do
    game_focus "$index"
    e2e_pixels_are "${checks[@]}" && return 0
    kill -0 "${GAME_PIDS[index]}" 2>/dev/null || e2e_fail "game $index ended before its save was done"
    sleep 0.2
  done
  e2e_fail "game $index's save was not done within $limit s"
}

# Exits every game from its menu and checks that each ended with exit code 0.
games_exit() {
  local index
  for index in "${!GAME_PIDS[@]}"; do
    game_focus "$index"
    e2e_key Down Down Down Return
  done
  for index in "${!GAME_PIDS[@]}"; do
    E2E_GAME_PID=${GAME_PIDS[index]}
    e2e_wait_exit 20
    [[ $E2E_STATUS == 0 ]] || e2e_fail "game $index ended with exit code $E2E_STATUS: $(cat "$E2E_TMP/stderr$index")"
  done
  E2E_GAME_PID=
}

# The table that the folder's first table ($1) and the records of games 0 to $2 - 1 give by
# the placement rule; their counts are all different and below the table's, so the order
# of the saves does not matter.
games_expected_table() {
  local lines index
  mapfile -t lines < <(tr -d '\r' <"$1")
  {
    for ((index = 0; index + 1 < ${#lines[@]}; index += 2)); do echo "${lines[index]} ${lines[index + 1]}"; done
    for ((index = 0; index < $2; index++)); do echo "$(game_name "$index") $(game_count "$index")"; done
  } | sort -s -n -k 2 | head -n 5 | while read -r name count; do printf '%s\r\n%s\r\n' "$name" "$count"; done
}

# Fails unless rezult.dat is the table that every record due gives, with nothing left beside it
# but the lock file. Prints "records due: N, found: M" for the games' records.
games_expect_every_record() {
  games_expected_table "$E2E_TMP/first-table" "$1" >"$E2E_TMP/expected"
  local due found
  due=$(grep -c '^Game' "$E2E_TMP/expected")
  found=$(tr -d '\r' <"$E2E_PLAY/rezult.dat" | paste - - | grep -cxFf <(tr -d '\r' <"$E2E_TMP/expected" | paste - - | grep '^Game'))
  echo "records due: $due, found: $found"
  cmp -s "$E2E_PLAY/rezult.dat" "$E2E_TMP/expected" ||
    e2e_fail "a record is lost: rezult.dat is $(cat -v "$E2E_PLAY/rezult.dat"), expected $(cat -v "$E2E_TMP/expected")"
  local left
  left=$(find "$E2E_PLAY" -name '.rezult.dat.*' ! -name .rezult.dat.lock)
  [[ -z $left ]] || e2e_fail "left beside rezult.dat: $left"
}
