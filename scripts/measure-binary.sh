#!/usr/bin/env bash
# Measures a built fifteen binary under a fresh Xvfb, beside the bare SDL window it is held to:
# milliseconds to the first mapped window (median of several runs), peak resident memory, and
# the processor time used over 10 s on every screen that waits for a key: the menu, a game, the
# pause box, best players, a rules page and the rules' closing prompt in the game itself, and
# the victory screen and the name entry in the build's fifteen_easy_shuffle (the same program
# with every board two slides from won, so that a game is won by four keys). Builds nothing.
#
# Usage: scripts/measure-binary.sh BUILD/bin/fifteen [BUILD/bin/bare_window] [RUNS]
# With FIFTEEN_MEASURE_SHOTS=FOLDER, a picture of each measured screen goes to FOLDER/SCREEN.png
# (to see that the keys reached the screen meant).
set -euo pipefail

game=${1:?usage: measure-binary.sh FIFTEEN-BINARY [BARE-WINDOW-BINARY] [RUNS]}
bare=${2:-$(dirname "$game")/bare_window}
runs=${3:-7}
idle_seconds=10
easy=$(dirname "$game")/fifteen_easy_shuffle
top=$(cd "$(dirname "$0")/.." && pwd)

for tool in Xvfb xev; do
  command -v "$tool" >/dev/null || { echo "measure-binary: $tool is not installed" >&2; exit 1; }
done
[[ -x $game ]] || { echo "measure-binary: no binary at $game" >&2; exit 1; }
[[ -x $bare ]] || { echo "measure-binary: no bare window at $bare (build the bare_window target)" >&2; exit 1; }
game=$(cd "$(dirname "$game")" && pwd)/$(basename "$game")
[[ -x $easy ]] && easy=$(cd "$(dirname "$easy")" && pwd)/$(basename "$easy")
bare=$(cd "$(dirname "$bare")" && pwd)/$(basename "$bare")

work=$(mktemp -d "${TMPDIR:-/tmp}/fifteen-measure.XXXXXX")
xvfb_pid=
program_pid=
xev_pid=
cleanup() {
  [[ -n $program_pid ]] && kill -KILL "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [[ -n $xev_pid ]] && kill "$xev_pid" 2>/dev/null && wait "$xev_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The play folder the game starts in.
play=$work/play
mkdir -p "$play"
[[ -d $top/data ]] && cp -r "$top/data/." "$play/"
if [[ ! -e $play/rezult.dat ]]; then
  printf 'Ann\r\n30\r\nBob\r\n45\r\nCyd\r\n60\r\nDee\r\n75\r\nEve\r\n90\r\n' >"$play/rezult.dat"
fi

: >"$work/display"
# No reset when the last client leaves: a reset between two runs would cut off the next run's
# first connection, or add the server's restart to its start time.
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset 9>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do
  [[ $(wc -l <"$work/display") -ge 1 ]] && break
  sleep 0.1
done
[[ $(wc -l <"$work/display") -ge 1 ]] || { cat "$work/xvfb.log" >&2; echo "measure-binary: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

micros() { local t=$EPOCHREALTIME; echo "${t/./}"; }

# Starts $1 in the play folder and sets map_ms to the milliseconds until a top-level window is
# mapped ("-" if none within 10 s). The program keeps running; its id is in program_pid.
start_and_time_map() {
  coproc XEV { exec xev -root -event substructure; }
  # shellcheck disable=SC2153  # coproc XEV sets XEV_PID
  xev_pid=$XEV_PID
  local xev_out=${XEV[0]}
  sleep 0.3  # xev has selected the events before the program starts
  local start line mapped=
  start=$(micros)
  (cd "$play" && exec "$1" >"$work/out" 2>&1 </dev/null) &
  program_pid=$!
  while read -r -t 10 -u "$xev_out" line; do
    if [[ $line == MapNotify* ]]; then
      mapped=$(micros)
      break
    fi
  done
  kill "$xev_pid" 2>/dev/null
  wait "$xev_pid" 2>/dev/null || true
  xev_pid=
  if [[ -n $mapped ]]; then map_ms=$(((mapped - start) / 1000)); else map_ms=-; fi
}

stop_program() {
  if [[ -n $program_pid ]]; then
    kill -TERM "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=
  fi
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# Median first-window time over the runs, and the peak resident memory of the last run.
measure_start() {
  local binary=$1 name=$2 times=()
  for ((run = 0; run < runs; run++)); do
    start_and_time_map "$binary"
    if [[ $map_ms == - ]]; then
      stop_program
      echo "measure-binary: $name opened no window; its output:" >&2
      cat "$work/out" >&2
      return 1
    fi
    times+=("$map_ms")
    if ((run < runs - 1)); then stop_program; fi
  done
  printf '%s\n' "${times[@]}" | median >"$work/$name.map"
  echo "${times[*]}" >"$work/$name.runs"
}

hwm_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

ticks_per_second=$(getconf CLK_TCK)

measure_start "$bare" bare
sleep 1
bare_hwm=$(hwm_kb "$program_pid")
stop_program

measure_start "$game" fifteen
sleep 1  # the menu is drawn and the game waits for a key
# Processor percentage the game uses over the idle period.
idle_cpu() {
  local before after
  before=$(cpu_ticks "$program_pid")
  sleep "$idle_seconds"
  after=$(cpu_ticks "$program_pid")
  kill -0 "$program_pid" 2>/dev/null || { echo "measure-binary: the game ended while waiting" >&2; exit 1; }
  awk -v t="$((after - before))" -v hz="$ticks_per_second" -v s="$idle_seconds" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}
screens=(menu game pause_box victory_wait name_entry best_players rules_page rules_prompt)
declare -A screen_title=(
  [menu]="the menu" [game]="a game" [pause_box]="the pause box" [victory_wait]="the victory screen"
  [name_entry]="the name entry" [best_players]="best players" [rules_page]="a rules page"
  [rules_prompt]="the rules' closing prompt")
declare -A screen_cpu
for screen in "${screens[@]}"; do screen_cpu[$screen]=-; done
shots=${FIFTEEN_MEASURE_SHOTS:-}
[[ -n $shots ]] && mkdir -p "$shots"

# Sets screen_cpu[$1] to the processor percentage over the idle period on that screen.
measure_screen() {
  if [[ -n $shots && -n ${window:-} ]]; then import -window "$window" "$shots/$1.png" 2>/dev/null || true; fi
  screen_cpu[$1]=$(idle_cpu)
}

# Sends keys to the program's window and lets the screen they lead to settle.
keys() {
  xdotool key --window "$window" --delay 150 "$@"
  sleep 1
}
find_window() { window=$(xdotool search --name '^fifteen$' | head -n 1); }

window=
if command -v xdotool >/dev/null; then
  find_window
  measure_screen menu
  keys Down Return                    # Best players
  measure_screen best_players
  keys space Return                   # back to the menu, on Game: a game
  measure_screen game
  keys Escape                         # the pause box
  measure_screen pause_box
  keys Down Return                    # Exit, back to the menu
  keys Down Down Return               # About this game: the first rules page
  measure_screen rules_page
  keys Escape                         # the closing prompt
  measure_screen rules_prompt
  keys space                          # back to the menu
else
  measure_screen menu
fi
game_hwm=$(hwm_kb "$program_pid")
stop_program

if command -v xdotool >/dev/null && [[ -x $easy ]]; then
  start_and_time_map "$easy"
  if [[ $map_ms != - ]]; then
    sleep 1
    find_window
    keys Return                       # a game
    keys Left space Right space       # 15 left and back: won
    sleep 5                           # the letters rise and the lines grow
    measure_screen victory_wait
    keys space                        # the name entry
    measure_screen name_entry
  fi
  stop_program
fi

game_map=$(cat "$work/fifteen.map")
bare_map=$(cat "$work/bare.map")

printf '%-40s %12s %12s %10s\n' "" "fifteen" "bare_window" "limit"
printf '%-40s %12s %12s %10s\n' "first window mapped, ms (median of $runs)" "$game_map" "$bare_map" \
  "$(awk -v b="$bare_map" 'BEGIN { printf "%.0f", 1.2 * b }')"
printf '%-40s %12s %12s %10s\n' "peak resident (VmHWM), MB" \
  "$(awk -v k="$game_hwm" 'BEGIN { printf "%.1f", k / 1024 }')" \
  "$(awk -v k="$bare_hwm" 'BEGIN { printf "%.1f", k / 1024 }')" "15.0"
for screen in "${screens[@]}"; do
  printf '%-40s %12s %12s %10s\n' "CPU on ${screen_title[$screen]} ${idle_seconds} s, %" "${screen_cpu[$screen]}" "" "0"
done
printf '%-40s %12s\n' "first-window runs, ms" "fifteen: $(cat "$work/fifteen.runs"); bare_window: $(cat "$work/bare.runs")"
