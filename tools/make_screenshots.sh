#!/usr/bin/env bash
# Remakes the pictures of the README (docs/screens/*.png) from the real game:
# each one is a screenshot of the scripted headless mode, shrunk to 480 x 320
# (960 x 640 with --2x) and optimised. Anyone can run it; the same build gives the same pictures.
#
#   tools/make_screenshots.sh [--2x] [GAME]   GAME: the glimmerfind binary
#                                             (default build/release/glimmerfind)
#   --2x: the game runs in a 1920 x 1280 window (text and pictures at twice the
#         pixels) and the pictures are 960 x 640, twice the README's size.
#
# Needs ImageMagick's convert (Debian: imagemagick). pngquant, when present,
# brings each picture to a palette of at most 256 colours (a quarter of the
# size, hardly a visible change); optipng, when present, then packs it tighter
# without changing a pixel. The committed pictures were made with both.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
window=960x640
size=480x320
if [[ ${1:-} == --2x ]]; then
    window=1920x1280
    size=960x640
    shift
fi
game=${1:-$root/build/release/glimmerfind}
screens="$root/docs/screens"
[[ -x $game ]] || { echo "no game at $game: build it first (cmake --build --preset release)" >&2; exit 2; }
command -v convert >/dev/null || { echo "make_screenshots: needs convert (apt-get install imagemagick)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME [GAME OPTIONS...] < SCRIPT: one headless run of the script on stdin,
# its screenshots in $work/NAME/.
run() {
    local name=$1
    shift
    cat >"$work/$name.txt"
    "$game" --headless --script "$work/$name.txt" --out "$work/$name" --data-dir "$work/data" \
        --resources "$root/Resources" --epoch 1700000000 --frame "$window" "$@" 2>"$work/$name.log" || {
        echo "make_screenshots: the $name run failed:" >&2
        cat "$work/$name.log" >&2
        exit 1
    }
}

# A player who has won a few levels, so that the level choice shows stars:
# the kitchen (three), the living room (two) and the bedroom (one).
mkdir -p "$work/data"
cat >"$work/data/store.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>kitchen</key><integer>1</integer>
	<key>kitchen.best.easy</key><integer>15200</integer>
	<key>living_room</key><integer>3</integer>
	<key>living_room.best.easy</key><integer>7100</integer>
	<key>living_room.best.hard</key><integer>400</integer>
	<key>bedroom</key><integer>2</integer>
	<key>bedroom.best.hard</key><integer>300</integer>
</dict>
</plist>
PLIST

# From launch through the menus, by taps on the real buttons (design units,
# origin bottom-left, on the 960 x 640 screen).
run front <<'SCRIPT'
wait 0.3
screenshot 01-splash
wait 2.0
screenshot 02-main-menu
tap 480 268
wait 1.3
screenshot 03-level-selection
tap 198 430
wait 0.8
screenshot 04-difficulty
tap 323 299
wait 1.2
tap 323 299
wait 6
find 0
wait 0.25
find 0
wait 0.5
screenshot 05-play-picture
SCRIPT

# The word list, a hint on its way, and the pause dialog.
run word --play 0 1 0 1 <<'SCRIPT'
wait 5
find 0
wait 1.2
tap 893 50
wait 0.4
screenshot 06-play-word-hint
wait 1.5
tap 66 52
wait 0.6
screenshot 07-pause
SCRIPT

# A level played to its end: as many finds as the level asks for.
run count --play 0 2 0 0 <<'SCRIPT'
wait 0.1
state
SCRIPT
items=$(python3 - "$work/count/events.jsonl" <<'PY'
import json, sys
state = [json.loads(l) for l in open(sys.argv[1]) if '"kind":"state"' in l][-1]
print(len(state["findList"]) + state["waiting"])
PY
)
{
    echo "wait 5"
    for _ in $(seq "$items"); do printf 'find 0\nwait 0.3\n'; done
    echo "wait 3.5"
    echo "screenshot 08-level-complete"
} | run end --play 0 2 0 0

run categories --categories <<'SCRIPT'
wait 0.5
screenshot 09-categories
SCRIPT

run editor --editor 0 3 <<'SCRIPT'
wait 0.5
tap 480 380
wait 0.3
screenshot 10-editor
SCRIPT

mkdir -p "$screens"
rm -f "$screens"/*.png
for picture in "$work"/*/[0-9][0-9]-*.png; do
    out="$screens/$(basename "$picture")"
    convert "$picture" -filter Lanczos -resize "$size" -strip -define png:compression-level=9 "$out"
    if command -v pngquant >/dev/null; then
        # 99: no palette reaches the quality asked for; the picture stays as it is.
        pngquant --quality 65-90 --speed 1 --strip --force --output "$out" "$out" || (($? == 99))
    fi
    if command -v optipng >/dev/null; then optipng -quiet -o2 "$out"; fi
done
ls -l "$screens"
