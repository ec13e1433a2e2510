#!/bin/sh
# The real binary's options: help and version print and end, an unknown argument is refused
# with exit code 64, and none of them opens a window; the help names a manual page that opens. There is no display here, so a game that
# tried to open one would report "Graphics error:" instead.
# Usage: command_line_test.sh GAME_BINARY VERSION
set -u
game=$1
version=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/fifteen-options.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failed=0

# check ARGUMENT CODE STDOUT_START STDERR_START
check() {
  mkdir -p "$tmp/run"
  (cd "$tmp/run" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$game" "$1" \
    >"$tmp/out" 2>"$tmp/err" </dev/null)
  status=$?
  out=$(cat "$tmp/out")
  err=$(cat "$tmp/err")
  problem=
  [ "$status" = "$2" ] || problem="exit code $status"
  case $out in "$3"*) ;; *) problem="$problem; stdout: $out" ;; esac
  case $err in "$4"*) ;; *) problem="$problem; stderr: $err" ;; esac
  [ -z "$4" ] && [ -n "$err" ] && problem="$problem; stderr: $err"
  [ -z "$3" ] && [ -n "$out" ] && problem="$problem; stdout: $out"
  [ -z "$(ls -A "$tmp/run")" ] || problem="$problem; files written: $(ls -A "$tmp/run")"
  if [ -n "$problem" ]; then
    echo "FAIL: fifteen '$1': ${problem#; }"
    failed=1
  fi
}

check --help 0 "Usage: fifteen [--help] [--version] [--speak]" ""
check --version 0 "fifteen $version" ""
check --bogus 64 "" "fifteen: unknown argument '--bogus'
Usage: fifteen [--help]"
check rezult.dat 64 "" "fifteen: unknown argument 'rezult.dat'"

# The help's way to the manual page opens it: for a game outside the system's folders (this
# build) the page beside it, by path.
manual=$("$game" --help | sed -n 's/^The keys of every screen, the files and the exit codes: //p')
case $manual in
  "man -l "*) ;;
  *) echo "FAIL: the help of a game in a build tree names '$manual', which man would not find"; failed=1 ;;
esac
if command -v man >/dev/null; then
  page=$(cd "$tmp" && MANPAGER=cat MANWIDTH=80 LC_ALL=C.UTF-8 sh -c "$manual" 2>&1)
  case $page in *"EXIT STATUS"*) ;; *) echo "FAIL: '$manual' shows no manual page: $page"; failed=1 ;; esac
fi

# Help that cannot be written (a full disk) is reported, not passed over as a success.
if [ -w /dev/full ]; then
  ! "$game" --help >/dev/full 2>/dev/null || { echo "FAIL: help written to a full device ended with 0"; failed=1; }
fi
exit "$failed"
