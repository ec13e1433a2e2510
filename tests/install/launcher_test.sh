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

# Runs the launcher with the settings given (NAME=VALUE) and then its arguments; its exit code
# goes to $status and its output to $tmp/out.
run() {
  local settings=()
  while [[ $# -gt 0 && $1 == *=* ]]; do
    settings+=("$1")
    shift
  done
  mkdir -p "$tmp/home" "$tmp/start"
  (cd "$tmp/start" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME SDL_VIDEODRIVER=x11 HOME="$tmp/home" "${settings[@]}" \
    "$launcher" "$@" >"$tmp/out" 2>&1 </dev/null)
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

# The game's options are passed on: what the game prints and its exit code come through, and
# an argument the game refuses ends with its 64 without a window (the graphics error).
run --version
[[ $status == 0 && $(cat "$tmp/out") == "fifteen "* ]] || fail "--version through the launcher: exit code $status: $(cat "$tmp/out")"
run --bogus
[[ $status == 64 ]] || fail "an unknown argument through the launcher gave exit code $status"
grep -q "unknown argument '--bogus'" "$tmp/out" || fail "an unknown argument was not refused by the game: $(cat "$tmp/out")"
! grep -q 'Graphics error' "$tmp/out" || fail "an unknown argument still started the game"

# While the desktop's screen reader runs, the game is started with --speak: with the speech
# service pointed nowhere, the game's one line about it shows that it spoke. A bus that says
# no, that fails, or that is not there leaves it silent.
mkdir -p "$tmp/bus"
fake_bus() {
  cat >"$tmp/bus/gdbus" <<EOS
#!/bin/sh
case "\$*" in
  *"--dest org.a11y.Bus --object-path /org/a11y/bus --method org.freedesktop.DBus.Properties.Get org.a11y.Status ScreenReaderEnabled"*) ;;
  *) exit 1 ;;
esac
$1
EOS
  chmod +x "$tmp/bus/gdbus"
}
for entry in "echo '(<true>,)'|yes" "echo '(<false>,)'|no" "exit 1|no"; do
  fake_bus "${entry%|*}"
  run PATH="$tmp/bus:$PATH" SPEECHD_ADDRESS="unix_socket:$tmp/no-speech" XDG_DATA_HOME="$tmp/xdg"
  [[ $status == 0 ]] || fail "screen reader bus '${entry%|*}': exit code $status: $(cat "$tmp/out")"
  if [[ ${entry#*|} == yes ]]; then
    grep -q 'fifteen: speech: cannot reach speech-dispatcher' "$tmp/out" || fail "the game did not speak with the screen reader running: $(cat "$tmp/out")"
  else
    ! grep -q 'fifteen: speech' "$tmp/out" || fail "the game spoke without a screen reader ('${entry%|*}')"
  fi
done
# The player's own --speak comes through without a screen reader as well.
run PATH="$tmp/bus:$PATH" SPEECHD_ADDRESS="unix_socket:$tmp/no-speech" XDG_DATA_HOME="$tmp/xdg" --speak
grep -q 'fifteen: speech: cannot reach' "$tmp/out" || fail "--speak through the launcher: $(cat "$tmp/out")"

# With neither XDG_DATA_HOME nor HOME there is nowhere to play.
env -u XDG_DATA_HOME -u HOME "$launcher" >"$tmp/out" 2>&1 </dev/null
status=$?
[[ $status == 1 ]] || fail "no HOME gave exit code $status"
grep -q 'neither XDG_DATA_HOME nor HOME' "$tmp/out" || fail "no HOME: $(cat "$tmp/out")"
exit 0
