#!/usr/bin/env bash
# The desktop entry and the metainfo pass their validators, and the manual page renders with
# no warning.
set -uo pipefail
desktop=${1:?desktop folder}

for tool in desktop-file-validate appstreamcli man groff; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done

status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

out=$(desktop-file-validate "$desktop/org.example.fifteen.desktop" 2>&1) || fail "desktop entry: $out"
[[ -z $out ]] || fail "desktop entry: $out"

out=$(appstreamcli validate --no-net --pedantic "$desktop/org.example.fifteen.metainfo.xml" 2>&1) ||
  fail "metainfo: $out"

# The desktop entry starts the launcher, and both files name the same icon and desktop id.
grep -qx 'Exec=fifteen-launcher' "$desktop/org.example.fifteen.desktop" || fail "the desktop entry does not start the launcher"
grep -qx 'Icon=org.example.fifteen' "$desktop/org.example.fifteen.desktop" || fail "the desktop entry names another icon"
grep -q '<launchable type="desktop-id">org.example.fifteen.desktop</launchable>' \
  "$desktop/org.example.fifteen.metainfo.xml" || fail "the metainfo launches another desktop entry"

# Software centres learn that the game plays without a keyboard too.
for control in keyboard pointing touch gamepad; do
  grep -q "<control>$control</control>" "$desktop/org.example.fifteen.metainfo.xml" ||
    fail "the metainfo does not declare $control support"
done

out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$desktop/fifteen.6" 2>&1 >/dev/null)
[[ -z $out ]] || fail "man page warnings: $out"
out=$(groff -ww -z -man "$desktop/fifteen.6" 2>&1)
[[ -z $out ]] || fail "groff warnings: $out"
# Every exit status the game can end with has its entry.
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$desktop/fifteen.6" 2>/dev/null)
for code in 0 1 2 3 4 5 101 203; do
  grep -qE "^ {7}$code +[A-Z]" <<<"$page" || fail "the man page has no entry for exit status $code"
done

exit $status
