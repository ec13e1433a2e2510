#!/usr/bin/env bash
# Builds the web folder and runs the browser tests in Debian's headless Chromium; ends with a
# "N passed, N failed" line and a non-zero exit code when a test failed.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build-web.sh"

if ! command -v chromium >/dev/null; then
  echo "chromium not found: install Debian's chromium package (scripts/install-deps.sh)" >&2
  exit 1
fi
cd "$root/tests/web"
# playwright-core only drives the browser; it downloads none.
if [ ! -d node_modules/playwright-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
FIFTEEN_WEB_DIR="${FIFTEEN_WEB_BUILD:-$root/build-web}/web" node run-tests.mjs "$@"
