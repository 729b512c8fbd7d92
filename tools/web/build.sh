#!/usr/bin/env bash
# Builds the browser game into build/web (index.html, zuvirazov.js, .wasm, .data)
# with Debian's emscripten. Its optimising JS step finds Node's acorn through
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
[[ -f build/web/build.ninja ]] || cmake --preset web >/dev/null
cmake --build --preset web
