#!/usr/bin/env bash
# Builds data/pravila.dat, the rules file the game pages, from its UTF-8 source
# data/pravila.txt: code page 866 with CR LF line ends, as the game reads it. With --check it
# writes nothing and fails unless data/pravila.dat is what it would write (a test runs that).
set -euo pipefail

check=false
if [ "${1:-}" = --check ]; then
  check=true
fi

top="$(cd "$(dirname "$0")/.." && pwd)"
source="$top/data/pravila.txt"
target="$top/data/pravila.dat"
# Lines are shown after nine blanks on an 80-column screen.
max_length=68

if grep -q $'\r' "$source"; then
  echo "make-pravila: $source must have plain LF line ends" >&2
  exit 1
fi
if [ -n "$(tail -c 1 "$source")" ]; then
  echo "make-pravila: $source must end with a line end" >&2
  exit 1
fi

converted="$(mktemp)"
trap 'rm -f "$converted"' EXIT
# iconv refuses any character that code page 866 lacks.
iconv -f UTF-8 -t CP866 "$source" | sed 's/$/\r/' > "$converted"

if LC_ALL=C grep -q $'\x1a' "$converted"; then
  echo "make-pravila: byte 26 would end the rules early" >&2
  exit 1
fi
long="$(LC_ALL=C awk -v max="$max_length" '{ sub(/\r$/, "") } length($0) > max { print NR }' "$converted")"
if [ -n "$long" ]; then
  echo "make-pravila: lines longer than $max_length characters: $long" >&2
  exit 1
fi

# Pages after the first scroll in with their first line at column 21, so it must be
# shorter for the page to stay on rows 1 to 24.
top_lines="$(LC_ALL=C awk -v max=$((max_length - 8)) '{ sub(/\r$/, "") } NR > 1 && NR % 24 == 1 && length($0) > max { print NR }' "$converted")"
if [ -n "$top_lines" ]; then
  echo "make-pravila: first lines of pages longer than $((max_length - 8)) characters: $top_lines" >&2
  exit 1
fi

if $check; then
  if cmp -s "$converted" "$target"; then
    echo "$target is what $source makes"
    exit 0
  fi
  echo "make-pravila: $target is not what $source makes: run scripts/make-pravila.sh" >&2
  exit 1
fi

mv "$converted" "$target"
trap - EXIT
chmod 644 "$target"
echo "wrote $target"
