#!/usr/bin/env bash
# Builds the web folder and runs the browser tests in Debian's headless Chromium and Firefox
# ESR and in WebKitGTK under Xvfb, the same cases in each; ends with a "N passed, N failed, N
# skipped" line over all three and a non-zero exit code when a test failed.
# FIFTEEN_WEB_BROWSERS="chromium" (or "firefox", "webkit") plays in one;
# FIFTEEN_SPEECH_STAND_IN names the stand-in speech service's program (default: the one in build/).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build-web.sh"

for browser in ${FIFTEEN_WEB_BROWSERS:-chromium firefox webkit}; do
  command=$browser
  [ "$browser" = firefox ] && command=firefox-esr
  [ "$browser" = webkit ] && command=WebKitWebDriver
  if ! command -v "$command" >/dev/null; then
    echo "$command not found: install Debian's $command package (scripts/install-deps.sh)" >&2
    exit 1
  fi
done
cd "$root/tests/web"
# The drivers (puppeteer-core, selenium-webdriver for WebKit, and playwright-core for the
# measurements) download no browser.
if [ ! -d node_modules/selenium-webdriver ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
# The stand-in speech service that the browsers' own speech is tried against, from the native
# build (scripts/test.sh makes it first); without it that case says it is not tried.
stand_in=${FIFTEEN_SPEECH_STAND_IN:-$root/build/bin/fifteen_speech_stand_in}
if [ -x "$stand_in" ]; then export FIFTEEN_SPEECH_STAND_IN=$stand_in; fi
FIFTEEN_WEB_DIR="${FIFTEEN_WEB_BUILD:-$root/build-web}/web" node run-tests.mjs "$@"
