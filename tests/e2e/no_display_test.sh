#!/usr/bin/env bash
# Without a display the start-up failure is reported on the terminal: the graphics error,
# the Enter prompt (end of input counts as Enter), and exit code 0.
source "$(dirname "$0")/e2e_lib.sh" "$@"

e2e_make_play_folder
# Only X is tried: on a machine with a DRM device SDL could otherwise open the console screen.
(cd "$E2E_PLAY" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$E2E_BIN" \
  >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" </dev/null) &
E2E_GAME_PID=$!
e2e_wait_exit
e2e_expect_no_screen_report
