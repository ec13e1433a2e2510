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

# While a screen reader runs, however it was started, the game is started with --speak: with
# the speech service pointed nowhere, the game's one line about it shows that it spoke. A bus
# that says no, that fails, or that is not there leaves it silent. The answers come from a
# stand-in gdbus; GNOME's setting from the real gsettings, over a settings file of the test's
# own with the setting's schema; a screen reader running from a process named as Orca.
mkdir -p "$tmp/bus" "$tmp/schemas" "$tmp/reader"
cat >"$tmp/schemas/org.gnome.desktop.a11y.applications.gschema.xml" <<'EOS'
<schemalist>
  <schema id="org.gnome.desktop.a11y.applications" path="/org/gnome/desktop/a11y/applications/">
    <key name="screen-reader-enabled" type="b"><default>false</default></key>
  </schema>
</schemalist>
EOS
glib-compile-schemas "$tmp/schemas" || fail "the settings schema did not compile"
fake_bus() {
  cat >"$tmp/bus/gdbus" <<EOS
#!/bin/sh
case "\$*" in
  *"--dest org.a11y.Bus --object-path /org/a11y/bus --method org.freedesktop.DBus.Properties.GetAll org.a11y.Status"*) ;;
  *) exit 1 ;;
esac
$1
EOS
  chmod +x "$tmp/bus/gdbus"
}
# The settings as the real gsettings reads them, from a key file in the test's folder.
settings=(GSETTINGS_BACKEND=keyfile GSETTINGS_SCHEMA_DIR="$tmp/schemas" XDG_CONFIG_HOME="$tmp/config")
gnome_key() {
  rm -rf "${tmp:?}/config"
  env "${settings[@]}" gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled "$1" ||
    fail "gsettings could not set the key"
}
# A process of the player's named as the screen reader (a copy of sleep, so that its name is).
cp "$(command -v sleep)" "$tmp/reader/orca"
reader_pid=
start_reader() {
  "$tmp/reader/orca" 60 &
  reader_pid=$!
}
stop_reader() {
  if [[ -n $reader_pid ]]; then kill "$reader_pid" 2>/dev/null; wait "$reader_pid" 2>/dev/null; fi
  reader_pid=
}
trap 'stop_reader; rm -rf "$tmp"' EXIT
status_of() { echo "echo \"({'IsEnabled': <$1>, 'ScreenReaderEnabled': <$2>},)\""; }
# The bus's answer | GNOME's key | whether a screen reader process runs | spoken.
cases=(
  "$(status_of true true)|false|no|yes"
  "$(status_of false true)|false|no|yes"
  "$(status_of true false)|false|yes|yes"
  "$(status_of true false)|false|no|no"
  "$(status_of false false)|false|yes|no"
  "exit 1|true|no|yes"
  "$(status_of false false)|true|no|yes"
  "$(status_of false false)|false|no|no"
  "exit 1|false|yes|no"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r answer key reader spoken <<<"$entry"
  fake_bus "$answer"
  gnome_key "$key"
  if [[ $reader == yes ]]; then start_reader; fi
  run PATH="$tmp/bus:$PATH" "${settings[@]}" SPEECHD_ADDRESS="unix_socket:$tmp/no-speech" XDG_DATA_HOME="$tmp/xdg"
  stop_reader
  what="bus '$answer', GNOME's key $key, screen reader process: $reader"
  [[ $status == 0 ]] || fail "$what: exit code $status: $(cat "$tmp/out")"
  if [[ $spoken == yes ]]; then
    grep -q 'fifteen: speech: cannot reach speech-dispatcher' "$tmp/out" || fail "$what: the game did not speak: $(cat "$tmp/out")"
  else
    ! grep -q 'fifteen: speech' "$tmp/out" || fail "$what: the game spoke without a screen reader"
  fi
done

# A bus that takes the question and never answers delays the start by 0.3 s at most: a
# private bus whose accessibility service, started on demand, never comes up, and a socket
# that takes the connection and never says a word.
if command -v dbus-daemon >/dev/null 2>&1; then
  mkdir -p "$tmp/services"
  printf '[D-BUS Service]\nName=org.a11y.Bus\nExec=%s 5\n' "$(command -v sleep)" >"$tmp/services/org.a11y.Bus.service"
  cat >"$tmp/session.conf" <<EOS
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$tmp/session.sock</listen>
  <servicedir>$tmp/services</servicedir>
  <policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy>
</busconfig>
EOS
  dbus-daemon --config-file="$tmp/session.conf" --nofork --nopidfile >"$tmp/dbus.log" 2>&1 &
  bus_pid=$!
  trap 'stop_reader; kill "$bus_pid" 2>/dev/null; rm -rf "$tmp"' EXIT
  for _ in $(seq 50); do [[ -S $tmp/session.sock ]] && break; sleep 0.1; done
  [[ -S $tmp/session.sock ]] || fail "the private bus did not start: $(cat "$tmp/dbus.log")"
  stalled_buses=("unix:path=$tmp/session.sock")
else
  echo "no dbus-daemon: the stalled service is not tried" >&2
  stalled_buses=()
fi
# The socket that never answers: it takes every connection and reads nothing.
if command -v python3 >/dev/null 2>&1; then
  python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(8)
held = []
while True:
    held.append(s.accept())
' "$tmp/silent.sock" &
  silent_pid=$!
  trap 'stop_reader; kill "${bus_pid:-}" "$silent_pid" 2>/dev/null; rm -rf "$tmp"' EXIT
  for _ in $(seq 50); do [[ -S $tmp/silent.sock ]] && break; sleep 0.1; done
  stalled_buses+=("unix:path=$tmp/silent.sock")
fi
[[ ${#stalled_buses[@]} -gt 0 ]] || fail "neither dbus-daemon nor python3 to make a stalled bus with"
# The real gdbus and gsettings against the time of a start whose bus fails at once; the game
# itself, --version, ends at once.
fake_bus "exit 1"
run PATH="$tmp/bus:$PATH" --version
started=$(date +%s%N)
run PATH="$tmp/bus:$PATH" --version
direct=$(($(date +%s%N) - started))
for address in "${stalled_buses[@]}"; do
  started=$(date +%s%N)
  run DBUS_SESSION_BUS_ADDRESS="$address" --version
  took=$(($(date +%s%N) - started))
  [[ $status == 0 ]] || fail "stalled bus $address: exit code $status: $(cat "$tmp/out")"
  echo "stalled bus $address: the launcher took $((took / 1000000)) ms, $((direct / 1000000)) ms with the bus not asked"
  ((took - direct < 300000000)) || fail "a stalled bus ($address) delayed the start by $(((took - direct) / 1000000)) ms"
done
# The player's own --speak comes through without a screen reader as well.
fake_bus "exit 1"
run PATH="$tmp/bus:$PATH" SPEECHD_ADDRESS="unix_socket:$tmp/no-speech" XDG_DATA_HOME="$tmp/xdg" --speak
grep -q 'fifteen: speech: cannot reach' "$tmp/out" || fail "--speak through the launcher: $(cat "$tmp/out")"

# With neither XDG_DATA_HOME nor HOME there is nowhere to play.
env -u XDG_DATA_HOME -u HOME "$launcher" >"$tmp/out" 2>&1 </dev/null
status=$?
[[ $status == 1 ]] || fail "no HOME gave exit code $status"
grep -q 'neither XDG_DATA_HOME nor HOME' "$tmp/out" || fail "no HOME: $(cat "$tmp/out")"
exit 0
