#!/usr/bin/env bash
# With no display and no video driver named, SDL would fall back to a driver that shows
# nothing; the game must report that it has no screen instead of playing unseen.
source "$(dirname "$0")/e2e_lib.sh" "$@"

# A console screen (DRM) is a real screen that SDL may open: then there is nothing to test.
[[ -e /dev/dri ]] && e2e_skip "this machine has a DRM device"

e2e_make_play_folder
(cd "$E2E_PLAY" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$E2E_BIN" \
  >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" </dev/null) &
E2E_GAME_PID=$!
e2e_wait_exit
e2e_expect_no_screen_report
