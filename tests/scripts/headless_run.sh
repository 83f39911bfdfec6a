#!/usr/bin/env bash
# The desktop binary in scripted headless mode: a short run writes a 960 x 640
# screenshot and an event log that starts with the drivers' log lines and the
# splash scene at t = 0, and a bad script line fails with its line number.
set -euo pipefail
source_dir=$1 build_dir=$2
game="$build_dir/glimmerfind"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'wait 0.2\nscreenshot a\n' >"$work/ok.txt"
"$game" --headless --script "$work/ok.txt" --out "$work/out" --data-dir "$work/data" \
    --resources "$source_dir/Resources" 2>"$work/stderr"
python3 - "$work/out" <<'PY'
import json, struct, sys
out = sys.argv[1]
with open(f"{out}/a.png", "rb") as f:
    head = f.read(24)
assert head[:8] == b"\x89PNG\r\n\x1a\n", "a.png is not a PNG"
width, height = struct.unpack(">II", head[16:24])
assert (width, height) == (960, 640), f"a.png is {width} x {height}"
events = [json.loads(line) for line in open(f"{out}/events.jsonl")]
drivers = [{"t": 0, "kind": "log", "text": text} for text in
           ("Video driver: none (an offscreen picture)", "Renderer: software",
            "Audio driver: none (silent)")]
assert events[:3] == drivers, events[:3]
first = events[3]
assert first == {"t": 0, "kind": "scene", "name": "SplashScreen"}, first
assert events[-1]["kind"] == "quit", events[-1]
PY

printf 'wait 0.1\ntap 10\n' >"$work/bad.txt"
if "$game" --headless --script "$work/bad.txt" --out "$work/out2" --data-dir "$work/data" \
    --resources "$source_dir/Resources" 2>"$work/stderr"; then
    echo "a bad script line must fail the run" >&2
    exit 1
fi
grep -q "bad.txt:2: wrong number of arguments: tap 10" "$work/stderr" || {
    echo "the error must name the line:" >&2
    cat "$work/stderr" >&2
    exit 1
}
echo "headless run: ok"
