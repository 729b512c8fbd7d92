#!/usr/bin/env bash
# What a browser downloads on a first start of the release page (zuvirazov-more.*
# after the first frame, the rest before it): each file of
# build/web/site as it is and as served compressed (its .gz copy, when the build
# made one), with the total.
set -euo pipefail
dir="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build/web/site}"
total_raw=0
total_sent=0
printf '%-22s %10s %10s\n' file bytes sent
for f in index.html zuvirazov-page.js manifest.webmanifest icon.svg zuvirazov.js zuvirazov.wasm zuvirazov.data zuvirazov-more.js zuvirazov-more.data; do
  [[ -f "$dir/$f" ]] || { echo "no $dir/$f: build it with tools/web/build.sh" >&2; exit 1; }
  raw=$(stat -c %s "$dir/$f")
  sent=$raw
  [[ -f "$dir/$f.gz" ]] && sent=$(stat -c %s "$dir/$f.gz")
  total_raw=$((total_raw + raw))
  total_sent=$((total_sent + sent))
  printf '%-22s %10d %10d\n' "$f" "$raw" "$sent"
done
printf '%-22s %10d %10d\n' all "$total_raw" "$total_sent"
