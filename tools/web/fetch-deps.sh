#!/usr/bin/env bash
# Installs the npm packages of the web build into tools/web/node_modules:
# playwright-core drives Debian's chromium in the browser test (it downloads no
# browser), and better-sqlite3 is only there for the SQLite source it ships
# (install scripts are skipped: nothing is compiled or downloaded for Node).
set -euo pipefail
cd "$(dirname "$0")"
if ! command -v npm >/dev/null; then
  echo "The web tools need npm (it comes with Node.js)." >&2
  exit 1
fi
if [[ -f node_modules/.package-lock.json && node_modules/.package-lock.json -nt package-lock.json ]]; then
  exit 0
fi
# An unreachable registry fails within about a minute instead of retrying for long.
opts=(--ignore-scripts --no-audit --no-fund --loglevel=error --fetch-retries=1 --fetch-timeout=30000)
if [[ -f package-lock.json ]]; then
  npm ci "${opts[@]}"
else
  npm install "${opts[@]}"
fi
