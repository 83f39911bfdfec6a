#!/usr/bin/env bash
# The desktop binary's command line: bad values and unknown options fail with a
# clear message and a non-zero exit; the log starts with the drivers chosen
# (--renderer); --autoplay plays by itself headless and
# logs what it does; the log and analytics go to the XDG state folder, never
# next to the executable or into the working folder.
set -euo pipefail
source_dir=$1 build_dir=$2
game="$build_dir/glimmerfind"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'wait 0.1\n' >"$work/short.txt"

# refuses ARGS... -- MESSAGE: the run fails and stderr holds MESSAGE.
refuses() {
    local args=() message
    while [[ $1 != -- ]]; do args+=("$1"); shift; done
    message=$2
    if "$game" "${args[@]}" >"$work/stdout" 2>"$work/stderr"; then
        echo "glimmerfind ${args[*]} must fail" >&2
        exit 1
    fi
    grep -qF -- "$message" "$work/stderr" || {
        echo "glimmerfind ${args[*]} must say: $message; it said:" >&2
        cat "$work/stderr" >&2
        exit 1
    }
}

refuses --window 0x0 -- "--window: 0x0: the width 0 is outside 160 to 16384"
refuses --window 99999x5 -- "--window: 99999x5: the width 99999 is outside 160 to 16384"
refuses --window 800x5 -- "the height 5 is outside 160 to 16384"
refuses --window 1280 -- '"1280" is not WIDTHxHEIGHT'
refuses --window -- "--window"
refuses --bogus -- "--bogus"
refuses --headless --script "$work/short.txt" --window 800x600 -- "excludes --window"
refuses --headless --script "$work/short.txt" --fullscreen -- "excludes --fullscreen"
refuses --autoplay --editor 0 0 -- "excludes --autoplay"
refuses --headless -- "--headless needs --script FILE"
refuses --renderer vulkan -- "--renderer: vulkan not in {software,opengl,opengles2}"
refuses --monkey 1 --renderer opengl -- "--renderer excludes --monkey"
# Numbers: what is not a number in the option's range is refused, never wrapped or let through.
refuses --headless --script "$work/short.txt" --epoch nan -- "--epoch: nan: not a number from 0 to 4000000000"
refuses --headless --script "$work/short.txt" --epoch inf -- "--epoch: inf: not a number from 0 to 4000000000"
refuses --headless --script "$work/short.txt" --epoch -1 -- "--epoch: -1: not a number from 0 to 4000000000"
refuses --monkey -1 -- "--monkey: -1: not a whole number from 0 to 18446744073709551615"
refuses --monkey 1e23 -- "--monkey: 1e23: not a whole number from 0 to 18446744073709551615"
refuses --monkey 18446744073709551616 -- \
    "--monkey: 18446744073709551616: not a whole number from 0 to 18446744073709551615"
refuses --monkey 1 --events 0 -- "--events: 0: not a whole number from 1 to 1000000000"
refuses --monkey 1 --events 1e3 -- "--events: 1e3: not a whole number from 1 to 1000000000"
# A script saved with a UTF-8 byte-order mark runs as the same script without one.
printf '\xEF\xBB\xBFwait 0.1\nstate\n' >"$work/marked.txt"
"$game" --headless --script "$work/marked.txt" --out "$work/marked" --data-dir "$work/marked-data" \
    --resources "$source_dir/Resources" 2>"$work/stderr" || {
    echo "a script that starts with a byte-order mark must run:" >&2
    cat "$work/stderr" >&2
    exit 1
}
grep -q '"kind":"state"' "$work/marked/events.jsonl" || {
    echo "the marked script's state line must run" >&2
    exit 1
}
# A GPU renderer without a display stops the run before the game starts, saying why.
DISPLAY= SDL_VIDEODRIVER=x11 refuses --headless --renderer opengles2 --script "$work/short.txt" \
    --data-dir "$work/nodisplay" -- "Cannot draw with the opengles2 renderer: no display"

# The log's first lines name the drivers: headless on Mesa's OpenGL ES under an Xvfb of its own
# (in a sanitizer build, Mesa's and X11's blocks kept to the end are not ours to report).
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    xvfb-run -a "$game" --headless --renderer opengles2 --script "$work/short.txt" --out "$work/gles" \
    --data-dir "$work/gles-data" --resources "$source_dir/Resources" 2>"$work/stderr"
head -n 3 "$work/gles-data/glimmerfind.log" | diff - <(printf '%s\n' "Video driver: x11" \
    "Renderer: opengles2" "Audio driver: none (silent)") || {
    echo "the log of an opengles2 run must start with its drivers" >&2
    exit 1
}

"$game" --version | grep -qx "glimmerfind [0-9.]*" || { echo "--version must name the version" >&2; exit 1; }
"$game" --help | grep -q -- "--autoplay" || { echo "--help must list --autoplay" >&2; exit 1; }

# Twenty seconds of a game that plays itself, with the XDG folders of its own (on the smallest
# frames: no picture is looked at).
printf 'wait 20\nstate\n' >"$work/wait.txt"
XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" \
    "$game" --headless --frame 240x160 --autoplay --script "$work/wait.txt" --out "$work/out" \
    --resources "$source_dir/Resources" 2>"$work/stderr"
python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
events = [json.loads(line) for line in open(f"{work}/out/events.jsonl")]
steps = [e["text"][len("Autoplay: "):] for e in events
         if e["kind"] == "log" and e["text"].startswith("Autoplay: ")]
assert steps[0] == "on", steps[:3]
assert any(s.startswith("tap PlayButton.png at ") for s in steps), steps
assert any(s.startswith("playing Kitchen (category 0, level 0)") for s in steps), steps
assert any(s.startswith("find ") for s in steps), "the autoplay found nothing in 20 s"
assert steps[-1].startswith("off after 1 plays"), steps[-1]
scenes = [e["name"] for e in events if e["kind"] == "scene"]
assert scenes[:2] == ["SplashScreen", "MainMenuScene"] and "GameScene" in scenes, scenes
state = [e for e in events if e["kind"] == "state"][-1]
assert state["scene"] == "GameScene" and state["levelName"] == "Kitchen", state
assert state["waiting"] + len(state["findList"]) < state["items"], "items were found"
log = open(f"{work}/state/glimmerfind/glimmerfind.log").read()
assert log.splitlines()[:3] == ["Video driver: none (an offscreen picture)", "Renderer: software",
                                "Audio driver: none (silent)"], log.splitlines()[:3]
assert "Autoplay: playing Kitchen" in log, "the log file is in the XDG state folder"
PY
[[ -s "$work/state/glimmerfind/analytics.jsonl" ]] || {
    echo "the analytics go to the XDG state folder" >&2
    exit 1
}
for stray in glimmerfind.log analytics.jsonl store.plist; do
    for folder in "$work" "$build_dir"; do
        [[ ! -e "$folder/$stray" ]] || { echo "$folder/$stray must not be written" >&2; exit 1; }
    done
done
echo "desktop command line: ok"
