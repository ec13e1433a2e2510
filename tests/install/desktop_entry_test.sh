#!/usr/bin/env bash
# A prefix install's desktop entry starts the game from the menu: gio launches the installed
# entry as a GLib desktop's menu does, on a PATH without the prefix's games/, from a prefix
# whose path needs quoting. `cmake --install --strip` installs stripped programs.
source "$(dirname "$0")/install_lib.sh" "$@"
e2e_require cmake gio file desktop-file-validate

# A blank and a dollar sign: the entry's Exec must quote the path, and escape it.
prefix="$E2E_TMP/a prefix \$HOME"
cmake --install "$INSTALL_BUILD" --prefix "$prefix" --strip >"$E2E_TMP/install.log" 2>&1 ||
  { cat "$E2E_TMP/install.log" >&2; e2e_fail "cmake --install --strip failed"; }
entry=$prefix/share/applications/org.example.fifteen.desktop
out=$(desktop-file-validate "$entry" 2>&1) || e2e_fail "the installed entry: $out"
grep -q "^Exec=\"$E2E_TMP/a prefix \\\\\\\\\$HOME/games/fifteen-launcher\"$" "$entry" ||
  e2e_fail "the installed entry's Exec is not the launcher's quoted absolute path: $(grep '^Exec=' "$entry")"

info=$(file -b "$prefix/games/fifteen")
[[ $info == *ELF*", stripped"* ]] || e2e_fail "--strip installed an unstripped game: $info"

e2e_start_x
mkdir -p "$INSTALL_HOME"
# A session's environment: no games/ of the prefix on the PATH, and not started from it.
(cd / && env -i DISPLAY="$DISPLAY" HOME="$INSTALL_HOME" PATH=/usr/local/bin:/usr/bin:/bin \
  gio launch "$entry" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" </dev/null) ||
  e2e_fail "gio launch failed: $(cat "$E2E_TMP/stderr")"

# gio has handed the game to the session and ended; the game is found by its window.
for ((i = 0; i < 200; i++)); do
  E2E_WINDOW=$(xdotool search --onlyvisible --name '^Fifteen$' 2>/dev/null | head -n 1)
  [[ -n $E2E_WINDOW ]] && break
  sleep 0.1
done
[[ -n $E2E_WINDOW ]] || e2e_fail "the menu entry started no game window"
game_pid=$(xdotool getwindowpid "$E2E_WINDOW")
# Stopped at the end whatever happens, like a game the test started itself.
E2E_GAME_PID=$game_pid
e2e_measure_window
e2e_wait_menu 0
install_expect_seeded "$INSTALL_HOME/.local/share/fifteen" "$prefix/share/fifteen"
[[ $(readlink "/proc/$game_pid/cwd") == "$INSTALL_HOME/.local/share/fifteen" ]] ||
  e2e_fail "the game does not play in the launcher's play folder"

e2e_key Up
e2e_wait_menu 3
e2e_key Return
for ((i = 0; i < 100; i++)); do
  kill -0 "$game_pid" 2>/dev/null || exit 0
  sleep 0.1
done
e2e_fail "the game started from the menu did not end at Exit"
