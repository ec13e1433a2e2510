#!/usr/bin/env bash
# The window as a desktop shows it: titled "Fifteen", of the class the desktop entry names
# (StartupWMClass=fifteen), and with the program's drawn icon: 64x64, a transparent corner and
# the tiles' LightCyan and LightMagenta.
source "$(dirname "$0")/e2e_lib.sh" "$@"
e2e_require xprop

e2e_start_x
e2e_make_play_folder
e2e_start_game
e2e_wait_window

[[ $(xprop -id "$E2E_WINDOW" WM_NAME) == 'WM_NAME(STRING) = "Fifteen"' ]] ||
  e2e_fail "the title is: $(xprop -id "$E2E_WINDOW" WM_NAME)"
[[ $(xprop -id "$E2E_WINDOW" _NET_WM_NAME) == '_NET_WM_NAME(UTF8_STRING) = "Fifteen"' ]] ||
  e2e_fail "the title is: $(xprop -id "$E2E_WINDOW" _NET_WM_NAME)"
entry_class=$(sed -n 's/^StartupWMClass=//p' "$E2E_SOURCE/desktop/org.example.fifteen.desktop")
[[ -n $entry_class ]] || e2e_fail "the desktop entry names no window class"
xprop -id "$E2E_WINDOW" WM_CLASS | grep -q "\"$entry_class\"\$" ||
  e2e_fail "the window's class is not $entry_class: $(xprop -id "$E2E_WINDOW" WM_CLASS)"

# The icon as numbers: width, height, then one 0xAARRGGBB a pixel.
mapfile -t icon < <(xprop -id "$E2E_WINDOW" -notype 32x _NET_WM_ICON | sed 's/^[^=]*= *//' | tr ',' '\n' | tr -d ' ')
((${#icon[@]} == 2 + 64 * 64)) || e2e_fail "the window has no 64x64 icon (${#icon[@]} values)"
[[ ${icon[0]} == 0x40 && ${icon[1]} == 0x40 ]] || e2e_fail "the icon is ${icon[0]} x ${icon[1]}"
[[ ${icon[2]} == 0x0 ]] || e2e_fail "the icon's corner is not transparent: ${icon[2]}"
[[ " ${icon[*]} " == *" 0xff55ffff "* ]] || e2e_fail "the icon has no LightCyan tile"
[[ " ${icon[*]} " == *" 0xffff55ff "* ]] || e2e_fail "the icon has no LightMagenta outline"

kill -TERM "$E2E_GAME_PID"
e2e_wait_exit
e2e_expect_status 0
