#!/usr/bin/env bash
# Where the launcher makes the play folder and what it puts there, case by case. The game
# runs with no display, so it reports the graphics error and ends with 0 at once; what the
# launcher did shows in the folders and the exit codes.
set -uo pipefail
build=${1:?build tree}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/fifteen-launcher.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log" >&2; fail "cmake --install failed"; }
launcher=$prefix/games/fifteen-launcher
shipped=$prefix/share/fifteen

# Runs the launcher with the settings given (NAME=VALUE); its exit code goes to $status and
# its output to $tmp/out.
run() {
  mkdir -p "$tmp/home" "$tmp/start"
  (cd "$tmp/start" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME SDL_VIDEODRIVER=x11 HOME="$tmp/home" "$@" \
    "$launcher" >"$tmp/out" 2>&1 </dev/null)
  status=$?
}

# XDG_DATA_HOME as set, and the play folder it gives.
cases=(
  "unset|$tmp/home/.local/share/fifteen"
  "$tmp/xdg|$tmp/xdg/fifteen"
  "|$tmp/home/.local/share/fifteen"
  "relative/data|$tmp/home/.local/share/fifteen"
)
for entry in "${cases[@]}"; do
  xdg=${entry%%|*}
  play=${entry#*|}
  rm -rf "${tmp:?}/home" "$tmp/xdg" "$tmp/start"
  if [[ $xdg == unset ]]; then run; else run XDG_DATA_HOME="$xdg"; fi
  [[ $status == 0 ]] || fail "XDG_DATA_HOME=$xdg: exit code $status: $(cat "$tmp/out")"
  grep -q 'Graphics error:Graphics hardware not detected' "$tmp/out" || fail "XDG_DATA_HOME=$xdg: the game did not run: $(cat "$tmp/out")"
  cmp -s "$shipped/rezult.dat" "$play/rezult.dat" || fail "XDG_DATA_HOME=$xdg: no results table seeded in $play"
  cmp -s "$shipped/pravila.dat" "$play/pravila.dat" || fail "XDG_DATA_HOME=$xdg: no rules in $play"
  # Nothing is left behind half copied, and nothing lands where the launcher was started.
  [[ -z $(find "$play" -name '*.new.*') ]] || fail "XDG_DATA_HOME=$xdg: temporary files left in $play"
  [[ -z $(ls -A "$tmp/start") ]] || fail "XDG_DATA_HOME=$xdg: files written where the launcher was started"
  [[ $xdg != relative/data ]] || [[ ! -e $tmp/start/relative ]] || fail "a relative XDG_DATA_HOME was used"
done

# A results table of the player's, even a dangling link, is never replaced.
rm -rf "${tmp:?}/home" "$tmp/xdg"
mkdir -p "$tmp/xdg/fifteen"
ln -s "$tmp/nowhere" "$tmp/xdg/fifteen/rezult.dat"
run XDG_DATA_HOME="$tmp/xdg"
[[ -L $tmp/xdg/fifteen/rezult.dat && ! -e $tmp/nowhere ]] || fail "a dangling link of the player's was replaced or followed"
# A changed table stays as it is.
rm "$tmp/xdg/fifteen/rezult.dat"
printf 'Zed\r\n7\r\n' >"$tmp/xdg/fifteen/rezult.dat"
run XDG_DATA_HOME="$tmp/xdg"
[[ $(cat "$tmp/xdg/fifteen/rezult.dat") == $(printf 'Zed\r\n7\r\n') ]] || fail "a changed results table was overwritten"

# Arguments are refused before anything is made.
rm -rf "${tmp:?}/home"
mkdir -p "$tmp/home"
env -u XDG_DATA_HOME HOME="$tmp/home" "$launcher" extra >"$tmp/out" 2>&1 </dev/null
status=$?
[[ $status == 64 ]] || fail "an argument gave exit code $status"
[[ ! -e $tmp/home/.local ]] || fail "an argument still made the play folder"

# With neither XDG_DATA_HOME nor HOME there is nowhere to play.
env -u XDG_DATA_HOME -u HOME "$launcher" >"$tmp/out" 2>&1 </dev/null
status=$?
[[ $status == 1 ]] || fail "no HOME gave exit code $status"
grep -q 'neither XDG_DATA_HOME nor HOME' "$tmp/out" || fail "no HOME: $(cat "$tmp/out")"
exit 0
