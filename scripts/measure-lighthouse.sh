#!/usr/bin/env bash
# Runs Lighthouse's mobile audit (from npm, into tests/web/lighthouse/node_modules) on the built
# web folder in Debian's headless Chromium: the layout shift, the accessibility and SEO scores
# and the install checks, the median of RUNS runs. Builds nothing; run scripts/build-web.sh
# first. A measurement, apart from the test command: a run takes a while.
#
# Usage: scripts/measure-lighthouse.sh [RUNS]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
web="${FIFTEEN_WEB_BUILD:-$root/build-web}/web"
[[ -d $web ]] || { echo "measure-lighthouse: no $web (run scripts/build-web.sh)" >&2; exit 1; }
command -v chromium >/dev/null || { echo "measure-lighthouse: chromium not found (scripts/install-deps.sh)" >&2; exit 1; }
# The static server comes from the browser tests' folder, Lighthouse from its own.
for folder in "$root/tests/web" "$root/tests/web/lighthouse"; do
  if [ ! -d "$folder/node_modules" ] || [ "$folder/package-lock.json" -nt "$folder/node_modules/.package-lock.json" ]; then
    (cd "$folder" && PUPPETEER_SKIP_DOWNLOAD=1 PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  fi
done
cd "$root/tests/web/lighthouse"
FIFTEEN_WEB_DIR="$web" node audit.mjs "$@"
