# Shared steps of the tests of an installed game: the launcher started in a real window under
# Xvfb with a private HOME, and the play folder it makes. A test sources this file as:
# source install_lib.sh GAME-BINARY SOURCE-TREE BUILD-TREE
# and everything it started is stopped and removed when it exits (the end-to-end library's cleanup).

# shellcheck shell=bash disable=SC2034
INSTALL_BUILD=${3:?build tree}
source "$2/tests/e2e/e2e_lib.sh" "$1" "$2" ""
INSTALL_HOME=$E2E_TMP/home

# Starts the launcher at $1 with the private HOME; extra arguments are NAME=VALUE settings.
install_start_launcher() {
  local launcher=$1
  shift
  [[ -x $launcher ]] || e2e_fail "no launcher at $launcher"
  mkdir -p "$INSTALL_HOME"
  # A folder of its own to start in: the launcher must not depend on where it is started.
  (cd "$E2E_TMP" && exec env -u XDG_DATA_HOME HOME="$INSTALL_HOME" "$@" "$launcher" \
    >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" </dev/null) &
  E2E_GAME_PID=$!
}

# The launcher's game shows its menu, and Up then Enter (Exit) ends it with code 0.
install_play_to_exit() {
  e2e_wait_window
  # The desktop entry's StartupWMClass names the window's class, so docks group it with the entry.
  xprop -id "$E2E_WINDOW" WM_CLASS | grep -q '"fifteen"' ||
    e2e_fail "the window's class is not fifteen: $(xprop -id "$E2E_WINDOW" WM_CLASS)"
  e2e_wait_menu 0
  e2e_key Up
  e2e_wait_menu 3
  e2e_key Return
  e2e_wait_exit
  e2e_expect_status 0
}

# The play folder $1 holds the shipped files of the data folder $2: the results table as
# shipped and the rules.
install_expect_seeded() {
  local play=$1 data=$2
  [[ -d $play ]] || e2e_fail "no play folder at $play"
  cmp -s "$data/rezult.dat" "$play/rezult.dat" || e2e_fail "the play folder's rezult.dat is not the shipped one"
  cmp -s "$data/pravila.dat" "$play/pravila.dat" || e2e_fail "the play folder's pravila.dat is not the shipped one"
}

# Runs the launcher at $1 three times against the data folder $2: a fresh HOME is seeded; a
# changed results table survives the next start while the rules are brought back, and the
# graphics come back after the rules (the driver lies only in the moved tree, not in the play
# folder); XDG_DATA_HOME moves the folder.
install_check_launcher() {
  local launcher=$1 data=$2
  local play=$INSTALL_HOME/.local/share/fifteen

  e2e_start_x
  install_start_launcher "$launcher"
  install_play_to_exit
  install_expect_seeded "$play" "$data"

  local table
  table=$(printf 'Zed\r\n7\r\nYan\r\n8\r\nXia\r\n9\r\nWes\r\n10\r\nVic\r\n11\r\n')
  printf '%s' "$table" >"$play/rezult.dat"
  printf 'old rules\r\n' >"$play/pravila.dat"
  install_start_launcher "$launcher"
  e2e_wait_window
  e2e_wait_menu 0
  [[ $(printf '%s' "$table") == "$(cat "$play/rezult.dat")" ]] || e2e_fail "the second start changed the results table"
  cmp -s "$data/pravila.dat" "$play/pravila.dat" || e2e_fail "the second start did not bring the rules back"
  # About this game: Esc on the first page goes to the closing prompt, any key to the menu.
  e2e_key Down Down
  e2e_wait_menu 2
  e2e_key Return
  e2e_wait_pixels "0 10 $BLACK" "0 470 $BLACK"
  e2e_key Escape
  e2e_wait_region_has 160 216 312 16 "$LIGHTGRAY" "no closing prompt after Esc in the rules"
  e2e_key space
  e2e_wait_menu 0
  e2e_key Up
  e2e_wait_menu 3
  e2e_key Return
  e2e_wait_exit
  e2e_expect_status 0

  local xdg=$E2E_TMP/xdg-data
  install_start_launcher "$launcher" XDG_DATA_HOME="$xdg"
  install_play_to_exit
  install_expect_seeded "$xdg/fifteen" "$data"
}

# A stop of a game that the launcher at $1 started shows its report in a message box, and the
# game waits on it; once it is dismissed, the game ends with the stop's code, the report on
# standard output as ever. The stops: with the play folder's rezult.dat a dangling link (which
# the launcher keeps, as it is the player's) the start-up cannot read the results; without the
# driver file ($2) graphics cannot be opened. Needs the X server.
install_check_stop_box() {
  local launcher=$1 driver=$2
  local play=$INSTALL_HOME/.local/share/fifteen
  mkdir -p "$play"
  rm -f "$play/rezult.dat"
  ln -s "$E2E_TMP/no-such-file" "$play/rezult.dat"
  install_expect_stop_box "$launcher" 2 $'^Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r$'
  rm -f "$play/rezult.dat"

  mv "$driver" "$driver.away"
  install_expect_stop_box "$launcher" 0 $'^Graphics error:Device driver file not found \\(EGAVGA\\.BGI\\)\r$'
  mv "$driver.away" "$driver"
}

# Starts the launcher at $1 and expects a message box that waits; dismissed, the game ends with
# code $2, and a line of its standard output matches the extended pattern $3.
install_expect_stop_box() {
  local launcher=$1 code=$2 pattern=$3
  install_start_launcher "$launcher"
  local box='' i
  for ((i = 0; i < 100; i++)); do
    box=$(e2e_windows_named 'Fifteen stopped' | head -n 1)
    [[ -n $box ]] && break
    kill -0 "$E2E_GAME_PID" 2>/dev/null || { cat -v "$E2E_TMP/stdout" "$E2E_TMP/stderr" >&2; e2e_fail "the game ended without a message box"; }
    sleep 0.1
  done
  [[ -n $box ]] || e2e_fail "no message box named 'Fifteen stopped' appeared"
  sleep 0.3
  kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_fail "the game did not wait for the message box"
  grep -qaE "$pattern" "$E2E_TMP/stdout" || e2e_fail "no report on stdout: $(cat -v "$E2E_TMP/stdout")"
  xdotool windowfocus --sync "$box" key Return 2>>"$E2E_TMP/xdotool.log" || true
  e2e_wait_exit
  e2e_expect_status "$code"
  [[ -z $(e2e_windows_named 'Fifteen stopped') ]] || e2e_fail "the message box stayed"
}
