#!/usr/bin/env bash
# Builds the browser game with Debian's emscripten: build/web/site (the release
# page, to copy to a static server) and build/web/automation (the same page with
# the automation entries, for the browser test).
# Its optimising JS step finds Node's acorn through
# NODE_PATH (Debian package node-acorn).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
if ! command -v emcc >/dev/null; then
  echo "The web build needs emscripten (Debian package emscripten)." >&2
  exit 1
fi
tools/web/fetch-deps.sh
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
# A build folder from before the automation page existed is configured again.
if [[ ! -f build/web/build.ninja ]] || ! grep -q '^ZV_WEB_AUTOMATION:BOOL=ON' build/web/CMakeCache.txt; then
  cmake --preset web >/dev/null
fi
cmake --build --preset web
