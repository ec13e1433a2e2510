#!/usr/bin/env bash
# Reports what each package set of install-deps.sh installs on a machine that has only the
# packages of a list: how many packages, their download and their installed size, as apt
# resolves them (no recommends, as install-deps.sh installs).
#   measure-deps.sh [INSTALLED_LIST]
# INSTALLED_LIST names the packages taken as installed, one a line (a fresh machine image's
# list; an architecture after a colon is ignored); without it, none: the sets' whole closures,
# the C library and the shell included.
# The packages' records come from this machine's dpkg status, so each listed package must be
# installed here too; run `apt-get update` first so that apt knows every package.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
list=${1:-}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/fifteen-deps.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# A dpkg status with only the packages taken as installed, in this machine's records of them.
if [[ -n $list ]]; then
  awk 'NR == FNR { name = $1; sub(/:.*/, "", name); keep[name] = 1; next }
       /^Package: / { print_it = ($2 in keep) }
       print_it' "$list" /var/lib/dpkg/status >"$tmp/status"
else
  : >"$tmp/status"
fi

# Sets the package names of one set of install-deps.sh into the array packages.
packages_of() {
  local text
  text=$(sed -n "/^$1_packages=(/,/^)/p" "$top/scripts/install-deps.sh" | sed '1d;$d')
  read -r -a packages <<<"$(echo "$text" | tr '\n' ' ')"
}

# Prints what installing the packages given installs, after the title $1.
measure() {
  local title=$1
  shift
  apt-get -s -qq -o Dir::State::status="$tmp/status" -o APT::Install-Recommends=false \
    install "$@" 2>"$tmp/err" | awk '/^Inst / { sub(/^\(/, "", $3); print $2 "=" $3 }' >"$tmp/inst" || {
    cat "$tmp/err" >&2
    exit 1
  }
  local count download=0 installed=0 size kib
  count=$(wc -l <"$tmp/inst")
  if [[ $count -gt 0 ]]; then
    while read -r size kib; do
      download=$((download + size))
      installed=$((installed + kib))
    done < <(xargs apt-cache show --no-all-versions <"$tmp/inst" |
      awk '/^Package: / { if (seen) print size, kib; seen = 1; size = 0; kib = 0 }
           /^Size: / { size = $2 } /^Installed-Size: / { kib = $2 }
           END { if (seen) print size, kib }')
  fi
  printf '%s: %s packages, %.1f MB to download, %.1f MB installed\n' "$title" "$count" \
    "$(echo "$download / 1000000" | bc -l)" "$(echo "$installed * 1024 / 1000000" | bc -l)"
}

packages_of play
play=("${packages[@]}")
packages_of windows
windows=("${packages[@]}")
packages_of test
measure play "${play[@]}"
# As install-deps.sh does, node and npm only where there is no node.
grep -q '^Package: nodejs$' "$tmp/status" || packages+=(nodejs npm)
# The test set takes the Windows build's packages too, for its lane under Wine.
measure "play and test" "${play[@]}" "${packages[@]}" "${windows[@]}"
