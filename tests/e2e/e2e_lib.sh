# Helpers for the end-to-end tests of the real binary: a private X server, a play folder,
# the game in its window, keys, screenshots, pixel checks and the exit code.
# A test sources this file as: source e2e_lib.sh GAME-BINARY SOURCE-TREE CLOSE-HELPER
# and everything it started is stopped and removed when it exits.

# The colours and E2E_CLOSE are for the tests that source this file.
# shellcheck shell=bash disable=SC2034

set -uo pipefail

E2E_BIN=${1:?game binary}
E2E_SOURCE=${2:?source tree}
E2E_CLOSE=${3:-}
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/fifteen-e2e.XXXXXX")
E2E_PLAY=$E2E_TMP/play
E2E_SHOT=$E2E_TMP/shot.png
E2E_XVFB_PID=
E2E_WM_PID=
E2E_GAME_PID=
E2E_WINDOW=
E2E_STATUS=
# Where the 640x480 screen lies in the window: its whole scale factor (0 when it is shrunk
# to fit a window smaller than itself), its shown size and its top-left corner.
E2E_SCALE=1
E2E_SHOWN_WIDTH=640
E2E_SHOWN_HEIGHT=480
E2E_OFFSET_X=0
E2E_OFFSET_Y=0

# Colours of the standard palette as the screenshots report them.
LIGHTBLUE=5555FF
MAGENTA=AA00AA
BLUE=0000AA
YELLOW=FFFF55
LIGHTMAGENTA=FF55FF
LIGHTGRAY=AAAAAA
LIGHTCYAN=55FFFF
CYAN=00AAAA
BLACK=000000

e2e_cleanup() {
  if [[ -n $E2E_GAME_PID ]] && kill -0 "$E2E_GAME_PID" 2>/dev/null; then
    kill -KILL "$E2E_GAME_PID" 2>/dev/null
    wait "$E2E_GAME_PID" 2>/dev/null
  fi
  if [[ -n $E2E_WM_PID ]]; then
    kill "$E2E_WM_PID" 2>/dev/null
    wait "$E2E_WM_PID" 2>/dev/null
  fi
  if [[ -n $E2E_XVFB_PID ]]; then
    kill "$E2E_XVFB_PID" 2>/dev/null
    wait "$E2E_XVFB_PID" 2>/dev/null
  fi
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_fail() {
  echo "FAIL: $*" >&2
  if [[ -s $E2E_TMP/stdout ]]; then
    echo "--- game stdout:" >&2
    cat -v "$E2E_TMP/stdout" >&2
  fi
  if [[ -s $E2E_TMP/stderr ]]; then
    echo "--- game stderr:" >&2
    cat "$E2E_TMP/stderr" >&2
  fi
  exit 1
}

# Exit code 77 marks the test skipped: the machine lacks what it needs.
e2e_skip() {
  echo "SKIP: $*" >&2
  exit 77
}

e2e_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed"
  done
  [[ -x $E2E_BIN ]] || e2e_fail "no game binary at $E2E_BIN"
}

# Starts a private X server (default 1024x768, so the window opens at scale 1) and waits
# until it takes connections: it writes its display number only when it is ready.
# -noreset: an X server resets when its last client leaves, and closes every connection still
# being opened then. Each xdotool and xprop the tests run is such a last client, and on a
# loaded machine the game's own connection came in during a reset, so the game found no screen.
# -r: no key repeat, so a key whose release a loaded machine delays is still one key.
e2e_start_x() {
  local size=${1:-1024x768}
  e2e_require Xvfb xdotool convert import
  local displayFile=$E2E_TMP/display
  : >"$displayFile"
  Xvfb -displayfd 9 -screen 0 "${size}x24" -nolisten tcp -noreset -r 9>"$displayFile" >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  local i
  for ((i = 0; i < 300; i++)); do
    if [[ -s $displayFile ]] && [[ $(tail -c 1 "$displayFile" | od -An -c | tr -d ' ') == '\n' ]]; then
      DISPLAY=":$(head -n 1 "$displayFile")"
      export DISPLAY
      return 0
    fi
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  cat "$E2E_TMP/xvfb.log" >&2
  e2e_fail "the X server did not start"
}

# Starts a small window manager on the X server, for what only a managed window does, and
# waits (up to 30 s, for a loaded machine) until it manages the screen; one that ended fails
# at once with its output.
e2e_start_wm() {
  command -v evilwm >/dev/null 2>&1 || e2e_skip "evilwm is not installed"
  # The "fixed" font is built into every X server; evilwm's own default, "variable", comes
  # from a font package.
  evilwm -fn fixed >"$E2E_TMP/wm.log" 2>&1 &
  E2E_WM_PID=$!
  local i
  for ((i = 0; i < 300; i++)); do
    # A running window manager names its check window on the root window.
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$E2E_WM_PID" 2>/dev/null || break
    sleep 0.1
  done
  cat "$E2E_TMP/wm.log" >&2
  e2e_fail "the window manager did not start"
}

# The play folder: the shipped data files, with a small results table when none ships yet.
e2e_make_play_folder() {
  mkdir -p "$E2E_PLAY"
  if [[ -d $E2E_SOURCE/data ]]; then
    cp -r "$E2E_SOURCE/data/." "$E2E_PLAY/"
  fi
  if [[ ! -e $E2E_PLAY/rezult.dat ]]; then
    printf 'Ann\r\n30\r\nBob\r\n45\r\nCyd\r\n60\r\nDee\r\n75\r\nEve\r\n90\r\n' >"$E2E_PLAY/rezult.dat"
  fi
}

# Copies the driver and font files into the play folder, where the rules pager's reopen seeks them.
e2e_copy_driver_files() {
  local bgi
  bgi=$(dirname "$E2E_BIN")/../share/fifteen/bgi
  [[ -d $bgi ]] || e2e_fail "no driver directory at $bgi"
  cp "$bgi"/* "$E2E_PLAY/"
}

# Starts the game in the play folder, its output kept for the checks.
e2e_start_game() {
  (cd "$E2E_PLAY" && exec env -u FIFTEEN_STOP_BOX "$E2E_BIN" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" </dev/null) &
  E2E_GAME_PID=$!
}

# Waits (up to 20 s, for a loaded machine) for the game's window and works out where the
# screen lies in it.
e2e_wait_window() {
  local i
  for ((i = 0; i < 200; i++)); do
    E2E_WINDOW=$(xdotool search --onlyvisible --name '^Fifteen$' 2>/dev/null | head -n 1)
    [[ -n $E2E_WINDOW ]] && break
    kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_fail "the game ended before its window appeared"
    sleep 0.1
  done
  [[ -n $E2E_WINDOW ]] || e2e_fail "no window named Fifteen appeared"
  e2e_measure_window
}

# Starts the game in the play folder as it stands and waits for its window and its main menu.
e2e_start_game_at_menu() {
  e2e_start_game
  e2e_wait_window
  e2e_wait_menu 0
}

# The start of most window tests: an X server of size $1 (1024x768 if none), a fresh play
# folder, and the game in it at its main menu.
e2e_open_menu() {
  e2e_start_x "$@"
  e2e_make_play_folder
  e2e_start_game_at_menu
}

# The ids of the windows titled exactly $1. SDL's message box stores its title as UTF-8 only,
# which xdotool's --name does not match, so every window's name is read instead.
e2e_windows_named() {
  local window
  for window in $(xdotool search --class '' 2>/dev/null); do
    [[ $(xdotool getwindowname "$window" 2>/dev/null) == "$1" ]] && echo "$window"
  done
  return 0
}

# Works out where the screen lies in the window, at its present size (E2E_WINDOW_WIDTH and
# E2E_WINDOW_HEIGHT).
e2e_measure_window() {
  local width height
  e2e_read_geometry
  width=$E2E_WINDOW_WIDTH
  height=$E2E_WINDOW_HEIGHT
  E2E_WINDOW_WIDTH=$width
  E2E_WINDOW_HEIGHT=$height
  if ((width >= 640 && height >= 480)); then
    E2E_SCALE=$((width / 640 < height / 480 ? width / 640 : height / 480))
    E2E_SHOWN_WIDTH=$((640 * E2E_SCALE))
    E2E_SHOWN_HEIGHT=$((480 * E2E_SCALE))
  else
    # The largest 4:3 size that fits: the full width, or else the full height.
    E2E_SCALE=0
    E2E_SHOWN_WIDTH=$width
    E2E_SHOWN_HEIGHT=$((480 * width / 640))
    if ((E2E_SHOWN_HEIGHT > height)); then
      E2E_SHOWN_HEIGHT=$height
      E2E_SHOWN_WIDTH=$((640 * height / 480))
    fi
  fi
  E2E_OFFSET_X=$(((width - E2E_SHOWN_WIDTH) / 2))
  E2E_OFFSET_Y=$(((height - E2E_SHOWN_HEIGHT) / 2))
}

# The window pixel that shows screen column (or row) $1 of $2 (640 or 480), shown $3 wide,
# from offset $4: the top-left pixel of its square at a whole scale, the pixel whose centre
# falls in it when shrunk.
e2e_to_window() {
  if ((E2E_SCALE >= 1)); then
    echo $(($4 + $1 * E2E_SCALE))
  else
    echo $(($4 + (2 * $1 + 1) * $3 / (2 * $2)))
  fi
}

# The window's place on the root window and its size, as they are now: E2E_WINDOW_X,
# E2E_WINDOW_Y, E2E_WINDOW_WIDTH and E2E_WINDOW_HEIGHT.
e2e_read_geometry() {
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$E2E_WINDOW")
  E2E_WINDOW_X=$(sed -n 's/^X=//p' <<<"$geometry")
  E2E_WINDOW_Y=$(sed -n 's/^Y=//p' <<<"$geometry")
  E2E_WINDOW_WIDTH=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
  E2E_WINDOW_HEIGHT=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
}

# Waits (up to 10 s, for a loaded machine) until the window is WIDTH x HEIGHT, at X Y on the
# root window when those are given, then measures where the screen lies in it.
e2e_wait_geometry() {
  local i
  for ((i = 0; i < 100; i++)); do
    e2e_read_geometry
    if ((E2E_WINDOW_WIDTH == $1 && E2E_WINDOW_HEIGHT == $2)) &&
      [[ -z ${3:-} || ($E2E_WINDOW_X == "$3" && $E2E_WINDOW_Y == "$4") ]]; then
      e2e_measure_window
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "the window is ${E2E_WINDOW_WIDTH}x$E2E_WINDOW_HEIGHT at $E2E_WINDOW_X,$E2E_WINDOW_Y, want $1x$2${3:+ at $3,$4}"
}

# Sends keys (xdotool key names) to the window, one after another. A key that ends the
# program takes the window with it before its release is sent, and xdotool stops there; the
# keys are then released on the X server, which would otherwise hold that key down and repeat
# it into the next program started on it. The checks that follow judge.
e2e_key() {
  xdotool key --window "$E2E_WINDOW" --delay 60 "$@" 2>>"$E2E_TMP/xdotool.log" ||
    xdotool keyup "$@" 2>>"$E2E_TMP/xdotool.log" || true
}

# Clicks screen pixel (x, y) of the window, with mouse button $3 (default 1, the left one).
e2e_click() {
  e2e_click_window "$(e2e_to_window "$1" 640 "$E2E_SHOWN_WIDTH" "$E2E_OFFSET_X")" \
    "$(e2e_to_window "$2" 480 "$E2E_SHOWN_HEIGHT" "$E2E_OFFSET_Y")" "${3:-1}"
}

# Clicks window pixel (x, y) with mouse button $3 (default 1).
e2e_click_window() {
  xdotool mousemove --window "$E2E_WINDOW" "$1" "$2" click "${3:-1}" 2>>"$E2E_TMP/xdotool.log" || true
}

e2e_screenshot() {
  import -window "$E2E_WINDOW" "$E2E_SHOT" 2>/dev/null
}

# The colour (RRGGBB) of window pixel (x, y) in the last screenshot.
e2e_window_pixel() {
  convert "$E2E_SHOT" -crop "1x1+$1+$2" +repage -depth 8 txt:- 2>/dev/null |
    grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | tr -d '#' | tr 'a-f' 'A-F'
}

# The colour (RRGGBB) of screen pixel (x, y) in the last screenshot; scaled to the window.
e2e_pixel() {
  e2e_window_pixel "$(e2e_to_window "$1" 640 "$E2E_SHOWN_WIDTH" "$E2E_OFFSET_X")" \
    "$(e2e_to_window "$2" 480 "$E2E_SHOWN_HEIGHT" "$E2E_OFFSET_Y")"
}

# The colours (RRGGBB, one a line) in a region of the last screenshot: x y width height.
e2e_region_colors() {
  local x y width height
  x=$(e2e_to_window "$1" 640 "$E2E_SHOWN_WIDTH" "$E2E_OFFSET_X")
  y=$(e2e_to_window "$2" 480 "$E2E_SHOWN_HEIGHT" "$E2E_OFFSET_Y")
  width=$(($(e2e_to_window $(($1 + $3)) 640 "$E2E_SHOWN_WIDTH" "$E2E_OFFSET_X") - x))
  height=$(($(e2e_to_window $(($2 + $4)) 480 "$E2E_SHOWN_HEIGHT" "$E2E_OFFSET_Y") - y))
  convert "$E2E_SHOT" -crop "${width}x${height}+$x+$y" +repage -depth 8 -unique-colors txt:- \
    2>/dev/null | grep -o '#[0-9A-Fa-f]\{6\}' | tr -d '#' | tr 'a-f' 'A-F'
}

# The colours (RRGGBB, one a line) of a rectangle of window pixels in the last screenshot:
# width height x y; nothing for an empty one.
e2e_window_colors() {
  (($1 > 0 && $2 > 0)) || return 0
  convert "$E2E_SHOT" -crop "$1x$2+$3+$4" +repage -depth 8 -unique-colors txt:- 2>/dev/null |
    grep -o '#[0-9A-Fa-f]\{6\}' | tr -d '#' | tr 'a-f' 'A-F'
}

# True when every window pixel of the last screenshot outside the shown screen is black.
e2e_margins_black() {
  local right=$((E2E_OFFSET_X + E2E_SHOWN_WIDTH)) bottom=$((E2E_OFFSET_Y + E2E_SHOWN_HEIGHT))
  local outside
  outside=$({
    e2e_window_colors "$E2E_OFFSET_X" "$E2E_WINDOW_HEIGHT" 0 0
    e2e_window_colors $((E2E_WINDOW_WIDTH - right)) "$E2E_WINDOW_HEIGHT" "$right" 0
    e2e_window_colors "$E2E_WINDOW_WIDTH" "$E2E_OFFSET_Y" 0 0
    e2e_window_colors "$E2E_WINDOW_WIDTH" $((E2E_WINDOW_HEIGHT - bottom)) 0 "$bottom"
  } | sort -u)
  [[ -z $outside || $outside == "$BLACK" ]]
}

# Asks the game to end: close (the window manager's close request), term, int or hup.
e2e_quit() {
  case $1 in
    close)
      [[ -x $E2E_CLOSE ]] || e2e_skip "no close helper"
      "$E2E_CLOSE" "$E2E_WINDOW" || e2e_fail "the close request could not be sent"
      ;;
    term) kill -TERM "$E2E_GAME_PID" ;;
    int) kill -INT "$E2E_GAME_PID" ;;
    hup) kill -HUP "$E2E_GAME_PID" ;;
    *) e2e_fail "unknown way to quit: $1" ;;
  esac
}

# True when the region (x y width height) of the last screenshot holds the colour.
e2e_region_has() {
  e2e_region_colors "$1" "$2" "$3" "$4" | grep -qx "$5"
}

# Waits (up to 10 s) until the region (x y width height) holds the colour; fails with $6.
e2e_wait_region_has() {
  local i
  for ((i = 0; i < 50; i++)); do
    e2e_screenshot && e2e_region_has "$1" "$2" "$3" "$4" "$5" && return 0
    kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_fail "the game ended while waiting for: $6"
    sleep 0.2
  done
  e2e_fail "$6"
}

# True when every "x y RRGGBB" check holds in a fresh screenshot.
e2e_pixels_are() {
  e2e_screenshot || return 1
  local check x y want
  for check in "$@"; do
    read -r x y want <<<"$check"
    [[ $(e2e_pixel "$x" "$y") == "$want" ]] || return 1
  done
}

# Waits (up to 10 s) until every "x y RRGGBB" check holds; fails naming what it saw.
e2e_wait_pixels() {
  local i
  for ((i = 0; i < 50; i++)); do
    e2e_pixels_are "$@" && return 0
    kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_fail "the game ended while waiting for: $*"
    sleep 0.2
  done
  local check x y want seen=""
  for check in "$@"; do
    read -r x y want <<<"$check"
    seen+=" ($x,$y)=$(e2e_pixel "$x" "$y") want $want;"
  done
  e2e_fail "the screen did not show:$seen"
}

# Waits up to $1 seconds (default 10) for the game to end; its exit code goes to E2E_STATUS.
e2e_wait_exit() {
  local limit=${1:-10} i
  for ((i = 0; i < limit * 10; i++)); do
    if ! kill -0 "$E2E_GAME_PID" 2>/dev/null; then
      wait "$E2E_GAME_PID"
      E2E_STATUS=$?
      E2E_GAME_PID=
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "the game did not end within $limit s"
}

e2e_expect_status() {
  [[ $E2E_STATUS == "$1" ]] || e2e_fail "exit code $E2E_STATUS, expected $1"
}

# The game's standard output with the CR of each line end removed.
e2e_stdout() {
  tr -d '\r' <"$E2E_TMP/stdout"
}

# The start-up report of a game that found no screen, and its exit code 0.
e2e_expect_no_screen_report() {
  e2e_expect_status 0
  local lines
  mapfile -t lines < <(e2e_stdout)
  ((${#lines[@]} >= 2)) || e2e_fail "expected two lines on stdout"
  [[ ${lines[0]} == "Graphics error:Graphics hardware not detected" ]] || e2e_fail "first line: ${lines[0]}"
  [[ ${lines[1]} == "Press - <ENTER>" ]] || e2e_fail "second line: ${lines[1]}"
}

# The main menu with item $1 highlighted: LightBlue around, the Magenta bar on that item,
# the other bars Blue. The checks stand at the right end of the bars, clear of the texts.
e2e_menu_checks() {
  local k
  echo "10 10 $LIGHTBLUE"
  echo "620 300 $LIGHTBLUE"
  for k in 0 1 2 3; do
    if ((k == $1)); then
      echo "590 $((150 + 70 * k)) $MAGENTA"
      echo "600 $((190 + 70 * k)) $MAGENTA"
    else
      echo "590 $((150 + 70 * k)) $BLUE"
    fi
  done
}

e2e_wait_menu() {
  local checks
  mapfile -t checks < <(e2e_menu_checks "$1")
  e2e_wait_pixels "${checks[@]}"
}
