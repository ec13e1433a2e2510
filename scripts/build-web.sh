#!/usr/bin/env bash
# Builds the browser version into build-web/web/: index.html, the page's scripts and style,
# fifteen.js and fifteen.wasm, the manifest, its icons and the service worker, ready for any
# static web server; and the bare canvas page it is measured against into build-web/bench-web/.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FIFTEEN_WEB_BUILD:-$root/build-web}"
# Debian's emscripten needs its own node modules when the node on PATH is not Debian's.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

if ! command -v emcmake >/dev/null; then
  echo "emcmake not found: install Debian's emscripten package (scripts/install-deps.sh)" >&2
  exit 1
fi
# The page's scripts are minified with terser, from npm (tools/web); no browser is involved.
if [ ! -d "$root/tools/web/node_modules/terser" ] || [ "$root/tools/web/package-lock.json" -nt "$root/tools/web/node_modules/.package-lock.json" ]; then
  (cd "$root/tools/web" && npm ci --no-audit --no-fund --loglevel=error)
fi
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${FIFTEEN_JOBS:-$(nproc)}"
echo "Built $build/web"
