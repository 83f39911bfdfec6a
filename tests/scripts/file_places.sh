#!/usr/bin/env bash
# The game's own files where they cannot be: a store, log, analytics, events file or script
# that is a FIFO, a folder or a device is refused at once with a line naming it (never waited
# on, never written over) and the game plays on; with no absolute HOME or XDG folder nothing is
# written and that is said once; a log or analytics file that cannot be written is said once on
# stderr. Every run is bounded by `timeout`, so a run that waits on a FIFO fails instead of
# hanging the suite.
set -euo pipefail
source_dir=$1 build_dir=$2
game="$build_dir/glimmerfind"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
printf 'wait 0.1\n' >"$work/short.txt"
# The autoplay presses the main menu's play button, which sends an analytics event.
printf 'wait 6\n' >"$work/to-the-menu.txt"

fail() {
    echo "$*" >&2
    exit 1
}

# run NAME EXPECTED-STATUS ARGS...: runs the game headless into $work/NAME; stderr in
# $work/NAME.err. No run looks at a picture: the frames are the smallest there are.
run() {
    local name=$1 expected=$2
    shift 2
    local status=0
    timeout 120 "$game" --headless --frame 240x160 --resources "$source_dir/Resources" \
        --out "$work/$name" "$@" >"$work/$name.out" 2>"$work/$name.err" </dev/null || status=$?
    ((status != 124)) || fail "$name: the game hung (stopped after 120 s)"
    ((status == expected)) || {
        cat "$work/$name.err" >&2
        fail "$name: exit status $status, expected $expected"
    }
}

# says NAME FILE TEXT: FILE of run NAME holds TEXT.
says() {
    grep -qF -- "$3" "$2" || {
        echo "$1: $2 must hold: $3; it holds:" >&2
        cat "$2" >&2
        exit 1
    }
}

# A store that is not a file: the game plays, says so, and leaves it as it was.
for kind in fifo folder device; do
    data="$work/data-$kind"
    mkdir -p "$data"
    case $kind in
        fifo) mkfifo "$data/store.plist"; what="a FIFO" ;;
        folder) mkdir "$data/store.plist"; what="a folder" ;;
        device) ln -s /dev/zero "$data/store.plist"; what="a character device" ;;
    esac
    before=$(stat -c '%F %i' "$data/store.plist")
    run "store-$kind" 0 --script "$work/short.txt" --data-dir "$data"
    says "store-$kind" "$data/glimmerfind.log" \
        "KeyValueStore: cannot read $data/store.plist (it is $what, not a regular file)"
    [[ $(stat -c '%F %i' "$data/store.plist") == "$before" ]] ||
        fail "store-$kind: the store must be left as it was"
done

# A log or analytics file that is a FIFO: said once on stderr, the game plays on.
data="$work/data-log-fifo"
mkdir -p "$data" && mkfifo "$data/glimmerfind.log" "$data/analytics.jsonl"
run log-fifo 0 --autoplay --script "$work/to-the-menu.txt" --data-dir "$data"
says log-fifo "$work/log-fifo.err" \
    "glimmerfind: cannot write the log $data/glimmerfind.log: it is a FIFO, not a regular file; the log goes to stderr only"
says log-fifo "$work/log-fifo.err" \
    "Analytics: cannot append to $data/analytics.jsonl: it is a FIFO, not a regular file; the events are not kept"
[[ -p "$data/glimmerfind.log" && -p "$data/analytics.jsonl" ]] || fail "log-fifo: the FIFOs must stay"

# A data folder that cannot be made (its parent is a file): said once, the game plays on.
printf 'x' >"$work/a-file"
run no-folder 0 --autoplay --script "$work/to-the-menu.txt" --data-dir "$work/a-file/data"
says no-folder "$work/no-folder.err" \
    "glimmerfind: cannot write the log $work/a-file/data/glimmerfind.log: cannot open (Not a directory); the log goes to stderr only"
[[ $(grep -c 'cannot write the log' "$work/no-folder.err") == 1 ]] || fail "no-folder: said more than once"

# An events file or a script that is a FIFO is refused with a message naming it.
mkdir -p "$work/events-fifo" && mkfifo "$work/events-fifo/events.jsonl"
run events-fifo 2 --script "$work/short.txt" --data-dir "$work/data-events"
says events-fifo "$work/events-fifo.err" \
    "glimmerfind: cannot write $work/events-fifo/events.jsonl: it is a FIFO, not a regular file"
mkfifo "$work/script.fifo"
run script-fifo 2 --script "$work/script.fifo" --data-dir "$work/data-script"
says script-fifo "$work/script-fifo.err" \
    "glimmerfind: cannot read the script $work/script.fifo: it is a FIFO, not a regular file"

# No absolute HOME and no XDG folder: nothing is written, said once, the game plays on.
mkdir -p "$work/cwd"
for home in unset relative; do
    root_analytics_before=$(stat -c '%s %Y' /analytics.jsonl 2>/dev/null || echo none)
    (
        cd "$work/cwd"
        unset XDG_DATA_HOME XDG_STATE_HOME XDG_CONFIG_HOME
        if [[ $home == unset ]]; then unset HOME; else export HOME=relative/home; fi
        run "no-home-$home" 0 --autoplay --script "$work/to-the-menu.txt"
    )
    says "no-home-$home" "$work/no-home-$home.err" \
        "glimmerfind: not written this run: the log and the analytics (no absolute XDG_STATE_HOME or HOME) and the key-value store (no absolute XDG_DATA_HOME or HOME); --data-dir DIR gives them a folder"
    [[ $(grep -c 'not written this run' "$work/no-home-$home.err") == 1 ]] ||
        fail "no-home-$home: said more than once"
    grep -q '"Play Button"' "$work/no-home-$home/events.jsonl" ||
        fail "no-home-$home: the game must play on to the play button"
    [[ $(stat -c '%s %Y' /analytics.jsonl 2>/dev/null || echo none) == "$root_analytics_before" ]] ||
        fail "no-home-$home: /analytics.jsonl must not be written"
    [[ -z $(find "$work/cwd" -mindepth 1 -print -quit) ]] ||
        fail "no-home-$home: nothing may be written in the working folder: $(find "$work/cwd")"
done
echo "file places: ok"
