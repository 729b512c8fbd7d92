#!/usr/bin/env bash
# Peak RSS (MiB) of the game in each recipe scene, opened directly, against a
# bare EGL program with a framebuffer of the same size, and RSS after many scene
# changes against after the first. Needs a built tree (build/) and GNU time.
#   bench/rss.sh [WxH] [scene changes]      e.g. bench/rss.sh 1536x2048 1000
set -euo pipefail
cd "$(dirname "$0")/.."
size="${1:-640x1136}"
changes="${2:-0}"
game=build/game/zuvirazov
peer=build/bench/bench_peer_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
bare=$(peak "$peer" --bare-egl "$size")
printf "bare EGL %s: %d MiB\n" "$size" $((bare / 1024))
# For information only (the aim is against the bare program): the bare program
# that also draws a full atlas page and a background and reads the frame back.
drawn=$(peak "$peer" --bare-egl-drawn "$size")
printf "bare EGL drawing a page and a background, %s: %d MiB (for information)\n" "$size" $((drawn / 1024))
scenes="Candy_View_1 Frute_View Candy_View_3 Candy_View_2 Candy_View_2_1 Candy_View_4 Coco_Layer Drow_View Decoration Eating_View"
# Each scene twice on one data folder: the first run of a fresh folder compiles
# the renderer's programs and keeps them; every later run (what a player's
# starts are) loads them. The second run is the one compared.
for s in $scenes; do
  printf 'open %s\nwait 3\nshot %s/shot.png\n' "$s" "$work" > "$work/script.txt"
  first=$(peak "$game" --headless --device "$size" --data-dir "$work/data-$s" --script "$work/script.txt")
  kb=$(peak "$game" --headless --device "$size" --data-dir "$work/data-$s" --script "$work/script.txt")
  printf "%-16s peak %4d MiB  (+%d over bare, %+d over the drawing one; first run %d MiB)\n" "$s" $((kb / 1024)) \
    $(((kb - bare) / 1024)) $(((kb - drawn) / 1024)) $((first / 1024))
done
if [[ "$changes" -gt 0 ]]; then
  # Scene changes one after another; the game prints nothing, so read RSS from /proc at the ends.
  : > "$work/changes.txt"
  set -- $scenes
  for ((i = 0; i < changes; ++i)); do
    eval "s=\${$(( i % 10 + 1 ))}"
    printf 'open %s\nwait 0.5\n' "$s" >> "$work/changes.txt"
    [[ $i -eq 0 ]] && printf 'shot %s/first.png\n' "$work" >> "$work/changes.txt"
  done
  printf 'shot %s/last.png\n' "$work" >> "$work/changes.txt"
  kb=$(peak "$game" --headless --device "$size" --data-dir "$work/data-changes" --script "$work/changes.txt")
  printf "%d scene changes: peak %d MiB\n" "$changes" $((kb / 1024))
fi
