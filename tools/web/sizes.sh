#!/usr/bin/env bash
# What a browser downloads to play: each file of build/web with its gzip size.
set -euo pipefail
dir="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build/web}"
total=0
printf '%-22s %10s %10s\n' file bytes gzip
for f in index.html zuvirazov-page.js zuvirazov.js zuvirazov.wasm zuvirazov.data; do
  [[ -f "$dir/$f" ]] || { echo "no $dir/$f: build it with tools/web/build.sh" >&2; exit 1; }
  raw=$(stat -c %s "$dir/$f")
  packed=$(gzip -9c "$dir/$f" | wc -c)
  total=$((total + packed))
  printf '%-22s %10d %10d\n' "$f" "$raw" "$packed"
done
printf '%-22s %10s %10d\n' all '' "$total"
