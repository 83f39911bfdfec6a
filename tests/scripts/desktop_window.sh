#!/usr/bin/env bash
# The game in a window as a desktop sees it: on an X display its window carries the class the
# desktop entry's StartupWMClass names and an icon; with no display to show it on (none named,
# or SDL left with its offscreen or dummy driver) it stops at once with a message and a non-zero
# exit instead of playing unseen.
# Usage: desktop_window.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build_dir=$2
game="$build_dir/glimmerfind"
entry="$source_dir/desktop/data/org.glimmerfind.Glimmerfind.desktop"
command -v xvfb-run >/dev/null && command -v xprop >/dev/null ||
    { echo "desktop window: skipped (no xvfb-run or xprop)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "desktop window: $*" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy
# In a sanitizer build, what Mesa and X11 keep to the end is not ours to report.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# No display: refused within the time limit, with the reason and the headless way named.
for case in "no-display:env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER" \
    "offscreen:env SDL_VIDEODRIVER=offscreen" "dummy:env SDL_VIDEODRIVER=dummy"; do
    name=${case%%:*}
    status=0
    timeout 60 ${case#*:} "$game" --data-dir "$work/data-$name" >"$work/$name.out" \
        2>"$work/$name.err" </dev/null || status=$?
    ((status != 124)) || fail "$name: the game played on without a display (stopped after 60 s)"
    ((status != 0)) || fail "$name: a window run without a display must fail"
    grep -qF "glimmerfind: no display to show the window on" "$work/$name.err" &&
        grep -qF -- "--headless --script FILE plays without a display" "$work/$name.err" ||
        fail "$name: stderr must say there is no display; it holds: $(cat "$work/$name.err")"
done

# On a display: the window's class and icon, read by xprop while it runs.
class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ -n $class ]] || fail "$entry names no StartupWMClass"
cat >"$work/inspect.sh" <<'SH'
#!/usr/bin/env bash
# Starts the game, waits for its window, writes its WM_CLASS and icon size, stops the game.
game=$1 out=$2 data=$3
"$game" --data-dir "$data" --renderer software </dev/null >/dev/null 2>"$out.err" &
pid=$!
for _ in $(seq 600); do
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Glimmerfind Game"/ {print $1; exit}')
    [[ -n $window ]] && xprop -id "$window" WM_CLASS _NET_WM_ICON 2>/dev/null |
        grep -q '^_NET_WM_ICON(CARDINAL)' && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
[[ -n $window ]] && xprop -id "$window" WM_CLASS >"$out"
[[ -n $window ]] && xprop -id "$window" _NET_WM_ICON | head -c 200 >>"$out"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
SH
timeout 120 xvfb-run -a bash "$work/inspect.sh" "$game" "$work/window.txt" "$work/data-x11" ||
    fail "the windowed run under Xvfb failed"
[[ -s $work/window.txt ]] || fail "no window titled \"Glimmerfind Game\" appeared: $(cat "$work/window.txt.err")"
grep -qxF "WM_CLASS(STRING) = \"$class\", \"$class\"" "$work/window.txt" ||
    fail "the window's class must be $class, as StartupWMClass says; xprop says: $(head -1 "$work/window.txt")"
grep -aq '^_NET_WM_ICON(CARDINAL) =' "$work/window.txt" && grep -aq 'Icon (128 x 128)' "$work/window.txt" ||
    fail "the window must carry the 128 px icon; xprop says: $(tail -c 200 "$work/window.txt")"
echo "desktop window: ok (class $class, a 128 px icon; no display refused)"
