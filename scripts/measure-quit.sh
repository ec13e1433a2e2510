#!/usr/bin/env bash
# Measures how long the game takes to end after a quit request on the screens that do not
# wait for a key in the ordinary way: milliseconds from the request (the window manager's
# close message, SIGTERM, SIGINT, SIGHUP) to the end of the process, under a fresh Xvfb, for
# the main menu, the victory animation, the pause box, a rules page and a record's save that
# waits for a lock held from outside (flock). Builds nothing.
#
# Usage: scripts/measure-quit.sh BUILD [RUNS]
#   BUILD is a build tree with bin/fifteen_easy_shuffle and the close helper built.
set -uo pipefail

build=${1:?usage: measure-quit.sh BUILD [RUNS]}
runs=${2:-3}
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
game=$build/bin/fifteen_easy_shuffle
close=$build/bin/fifteen_close_window
[[ -x $game ]] || { echo "measure-quit: no $game (build the fifteen_easy_shuffle target)" >&2; exit 1; }
[[ -x $close ]] || { echo "measure-quit: no $close (build the fifteen_close_window target)" >&2; exit 1; }

# One run: start the game, reach the screen, ask it to quit, print the milliseconds.
one_run() {
  local screen=$1 way=$2
  (
    source "$top/tests/e2e/e2e_lib.sh" "$game" "$top" "$close"
    e2e_start_x
    e2e_make_play_folder
    e2e_start_game
    e2e_wait_window
    e2e_wait_menu 0
    case $screen in
      menu) ;;
      victory)
        e2e_key Return
        e2e_wait_pixels "5 5 $YELLOW" "600 300 $LIGHTGRAY"
        e2e_key Left space Right space
        e2e_wait_pixels "600 300 $YELLOW"
        ;;
      pause)
        e2e_key Return
        e2e_wait_pixels "5 5 $YELLOW" "600 300 $LIGHTGRAY"
        e2e_key Escape
        e2e_wait_pixels "600 300 $BLACK" "243 220 $BLUE"
        ;;
      rules)
        e2e_key Down Down Return
        e2e_wait_pixels "0 10 $BLACK" "0 470 $BLACK"
        ;;
      saving)
        e2e_key Return
        e2e_wait_pixels "5 5 $YELLOW" "600 300 $LIGHTGRAY"
        e2e_key Left space Right space x
        e2e_wait_pixels "100 250 55FF55" "300 200 $BLACK"
        e2e_key A
        (cd "$E2E_PLAY" && exec flock -x .rezult.dat.lock sleep 5) &
        sleep 0.5
        e2e_key Return
        # Well into the wait, the window redrawn many times over.
        sleep 1
        ;;
    esac
    local start end
    start=$(date +%s%N)
    e2e_quit "$way"
    wait "$E2E_GAME_PID"
    end=$(date +%s%N)
    E2E_GAME_PID=
    echo $(((end - start) / 1000000))
  ) 2>/dev/null
}

printf '%-8s' screen
for way in close term int hup; do printf ' %14s' "$way (ms)"; done
printf '\n'
for screen in menu victory pause rules saving; do
  printf '%-8s' "$screen"
  for way in close term int hup; do
    times=()
    for ((run = 0; run < runs; run++)); do times+=("$(one_run "$screen" "$way")"); done
    # The median and the largest of the runs.
    sorted=$(printf '%s\n' "${times[@]}" | sort -n)
    median=$(sed -n "$(((runs + 1) / 2))p" <<<"$sorted")
    printf ' %14s' "$median (max $(tail -n 1 <<<"$sorted"))"
  done
  printf '\n'
done
