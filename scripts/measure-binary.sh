#!/usr/bin/env bash
# Measures a built fifteen binary under a fresh Xvfb, beside the bare SDL window it is held to:
# milliseconds to the first mapped window (median of several runs), peak resident memory, and
# the processor time used while the main menu, the best players and a game wait for a key. Builds nothing.
#
# Usage: scripts/measure-binary.sh BUILD/bin/fifteen [BUILD/bin/bare_window] [RUNS]
set -euo pipefail

game=${1:?usage: measure-binary.sh FIFTEEN-BINARY [BARE-WINDOW-BINARY] [RUNS]}
bare=${2:-$(dirname "$game")/bare_window}
runs=${3:-7}
idle_seconds=5
top=$(cd "$(dirname "$0")/.." && pwd)

for tool in Xvfb xev; do
  command -v "$tool" >/dev/null || { echo "measure-binary: $tool is not installed" >&2; exit 1; }
done
[[ -x $game ]] || { echo "measure-binary: no binary at $game" >&2; exit 1; }
[[ -x $bare ]] || { echo "measure-binary: no bare window at $bare (build the bare_window target)" >&2; exit 1; }
game=$(cd "$(dirname "$game")" && pwd)/$(basename "$game")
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
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do
  [[ $(wc -l <"$work/display") -ge 1 ]] && break
  sleep 0.1
done
[[ $(wc -l <"$work/display") -ge 1 ]] || { cat "$work/xvfb.log" >&2; echo "measure-binary: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

micros() { local t=$EPOCHREALTIME; echo "${t/./}"; }

# Starts $1 in the play folder and sets map_ms to the milliseconds until a top-level window is
# mapped ("-" if none within 10 s). The program keeps running; its id is in program_pid.
start_and_time_map() {
  coproc XEV { exec xev -root -event substructure; }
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
cpu_percent=$(idle_cpu)
# The best-players screen polls KeyPressed rather than blocking in ReadKey.
best_players_cpu=-
game_cpu=-
if command -v xdotool >/dev/null; then
  window=$(xdotool search --name '^fifteen$' | head -n 1)
  xdotool key --window "$window" --delay 100 Down Return
  sleep 1
  best_players_cpu=$(idle_cpu)
  # Any key goes back to the menu, which starts on Game; the game screen then waits in ReadKey.
  xdotool key --window "$window" --delay 100 space Return
  sleep 1
  game_cpu=$(idle_cpu)
fi
game_hwm=$(hwm_kb "$program_pid")
stop_program

game_map=$(cat "$work/fifteen.map")
bare_map=$(cat "$work/bare.map")

printf '%-40s %12s %12s %10s\n' "" "fifteen" "bare_window" "limit"
printf '%-40s %12s %12s %10s\n' "first window mapped, ms (median of $runs)" "$game_map" "$bare_map" \
  "$(awk -v b="$bare_map" 'BEGIN { printf "%.0f", 1.2 * b }')"
printf '%-40s %12s %12s %10s\n' "peak resident (VmHWM), MB" \
  "$(awk -v k="$game_hwm" 'BEGIN { printf "%.1f", k / 1024 }')" \
  "$(awk -v k="$bare_hwm" 'BEGIN { printf "%.1f", k / 1024 }')" "15.0"
printf '%-40s %12s %12s %10s\n' "CPU while the menu waits ${idle_seconds} s, %" "$cpu_percent" "" "0"
printf '%-40s %12s %12s %10s\n' "CPU on best players ${idle_seconds} s, %" "$best_players_cpu" "" "~0"
printf '%-40s %12s %12s %10s\n' "CPU while a game waits ${idle_seconds} s, %" "$game_cpu" "" "1"
printf '%-40s %12s\n' "first-window runs, ms" "fifteen: $(cat "$work/fifteen.runs"); bare_window: $(cat "$work/bare.runs")"
