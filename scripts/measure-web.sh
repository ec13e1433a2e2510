#!/usr/bin/env bash
# Measures the built web folder beside the bare canvas page in Debian's headless Chromium, in
# one run: the bytes of a first visit (as served, gzipped and brotli-compressed) and the time
# to the first drawn menu on loopback and on a phone-like link. Builds nothing; run
# scripts/build-web.sh first.
#
# Usage: scripts/measure-web.sh [RUNS]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FIFTEEN_WEB_BUILD:-$root/build-web}"
for folder in "$build/web" "$build/bench-web"; do
  [[ -d $folder ]] || { echo "measure-web: no $folder (run scripts/build-web.sh)" >&2; exit 1; }
done
command -v brotli >/dev/null || { echo "measure-web: brotli not found (scripts/install-deps.sh)" >&2; exit 1; }
cd "$root/tests/web"
if [ ! -d node_modules/playwright-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
FIFTEEN_WEB_BUILD="$build" node measure.mjs "$@"
