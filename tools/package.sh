#!/usr/bin/env bash
# Builds the Linux desktop package: build/package/zuvirazov_<version>_amd64.deb
# from the default build (cmake --install layout under /usr, made by CPack),
# and the screenshot its AppStream file names, made by the game itself
# (build/package/screenshot-1.png, to publish at ZV_SCREENSHOT_URL).
#   tools/package.sh            build the package
#   tools/package.sh --check    and check it with desktop-file-validate,
#                               appstreamcli and lintian (those that are installed)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
tools/ensure-deps.sh
[[ -f build/build.ninja ]] || cmake --preset default >/dev/null
cmake --build --preset default
out=build/package
mkdir -p "$out"
cpack -G DEB --config build/CPackConfig.cmake -B "$out" >/dev/null
deb=$(ls -t "$out"/zuvirazov_*.deb | head -1)
echo "$deb"

# The menu as a child first sees it (the title, the carts' box, the buttons).
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
printf 'wait 7\nshot %s/menu.png\n' "$shots" > "$shots/script.txt"
build/game/zuvirazov --headless --device 640x1136 --data-dir "$shots/data" --script "$shots/script.txt" >/dev/null
cp "$shots/menu.png" "$out/screenshot-1.png"
echo "$out/screenshot-1.png"

[[ "${1:-}" == --check ]] || exit 0
status=0
unpacked="$shots/root"
dpkg-deb -x "$deb" "$unpacked"
check() {  # name, then the command
  local name="$1"; shift
  if ! command -v "$1" >/dev/null; then echo "$name: SKIPPED ($1 is not installed)"; return; fi
  if "$@"; then echo "$name: ok"; else echo "$name: FAILED"; status=1; fi
}
check desktop-file-validate desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
check appstreamcli appstreamcli validate --no-net --explain "$unpacked"/usr/share/metainfo/*.metainfo.xml
check lintian lintian --fail-on error "$deb"
exit $status
