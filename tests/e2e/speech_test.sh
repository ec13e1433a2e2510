#!/usr/bin/env bash
# The game with --speak against a stand-in speech service, played by a player who only
# listens (listening_player.cpp): a game won by ear, or a round of every screen typed blind
# with the service stalled or missing, every key taken.
# Usage: speech_test.sh GAME SOURCE CLOSE-HELPER LISTENING-PLAYER win|stalled|missing
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2" "$3"
player=${4:?listening player}
mode=${5:?mode}

e2e_start_x
e2e_make_play_folder
# A table that any won game enters.
printf 'Ann\r\n900\r\nBob\r\n910\r\nCyd\r\n920\r\nDee\r\n930\r\nEve\r\n940\r\n' >"$E2E_PLAY/rezult.dat"
"$player" "$E2E_BIN" "$E2E_PLAY" "$E2E_TMP" "$mode" || e2e_fail "the listening player failed ($mode)"
if [[ $mode == win ]]; then
  [[ $(head -n 1 "$E2E_PLAY/rezult.dat") == $'KEar\r' ]] || e2e_fail "the record was not saved: $(cat -v "$E2E_PLAY/rezult.dat")"
fi
exit 0
