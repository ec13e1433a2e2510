#!/usr/bin/env bash
# Installs what building and playing needs, builds the game and what installing it takes (its
# icons, manual page, launcher; no tests, no benchmarks) and starts it in the play folder, which
# is seeded from data/ the first time. A player's own "rezult.dat" is never overwritten; the
# rules text is kept current. Arguments are the game's options.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build="${FIFTEEN_BUILD_DIR:-$top/build}"
play="${FIFTEEN_PLAY_DIR:-$top/play}"

"$top/scripts/install-deps.sh" play
cmake -S "$top" -B "$build" -DFIFTEEN_BUILD_TESTS=OFF -DFIFTEEN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

mkdir -p "$play"
[ -e "$play/rezult.dat" ] || cp "$top/data/rezult.dat" "$play/rezult.dat"
cp "$top/data/pravila.dat" "$play/pravila.dat"

cd "$play"
exec "$build/bin/fifteen" "$@"
