#!/usr/bin/env bash
# A monkey run stopped by SIGTERM (a time limit, as under the sanitizers) says how many events it
# played: at once on stderr, then in its report, which it prints before it exits non-zero.
set -euo pipefail
source_dir=$1 build_dir=$2
game="$build_dir/glimmerfind"
work=$(mktemp -d)
pid=
trap '[[ -z $pid ]] || kill -KILL "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy GLIMMER_MONKEY_SURFACE=120x80

GLIMMER_MONKEY_JOURNAL="$work/journal" "$game" --monkey 5 --events 1000000000 \
    --data-dir "$work/data" --resources "$source_dir/Resources" \
    >"$work/report.txt" 2>"$work/stderr.txt" &
pid=$!
# Stopped once it has played some events (the journal has a line per event).
for ((i = 0; i < 1200; ++i)); do
    [[ $(wc -l <"$work/journal" 2>/dev/null || echo 0) -ge 30 ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
((status == 1)) || {
    echo "a stopped monkey must exit 1 after its report; it exited $status" >&2
    cat "$work/stderr.txt" >&2
    exit 1
}
played=$(sed -n 's/^monkey: seed 5, \([0-9]*\) events, .*/\1/p' "$work/report.txt")
[[ -n $played ]] && ((played >= 30)) || {
    echo "the report must count the events played; it reads:" >&2
    cat "$work/report.txt" >&2
    exit 1
}
grep -qx "FAULT: stopped by a signal after $played of 1000000000 events" "$work/report.txt" || {
    echo "the report must say it was stopped after $played events:" >&2
    cat "$work/report.txt" >&2
    exit 1
}
grep -q "^monkey: stopped by a signal after [0-9]* events" "$work/stderr.txt" || {
    echo "the signal must be answered at once on stderr:" >&2
    cat "$work/stderr.txt" >&2
    exit 1
}
echo "monkey stop: reported $played events"
