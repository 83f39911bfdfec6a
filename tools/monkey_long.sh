#!/usr/bin/env bash
# The long monkey run for the reliability figures: one run of many events from
# one seed, headless, in a folder of its own, with a progress line on stderr
# every 100,000 events and the report on stdout at the end (events, frames,
# virtual time, screens reached, the slowest frame, resident memory from the
# first play to the last). A run with faults exits non-zero.
#
#   tools/monkey_long.sh [BUILD_DIR] [EVENTS] [SEED]
#
# BUILD_DIR defaults to build/release (built first when it has no game);
# EVENTS to 1,000,000; SEED to 1000001. GLIMMER_MONKEY_SURFACE=WIDTHxHEIGHT
# sets the headless surface (240x160 by default); GLIMMER_MONKEY_JOURNAL=FILE
# writes every event to FILE.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
events=${2:-1000000}
seed=${3:-1000001}
if [[ ! -x "$build/glimmerfind" ]]; then
    (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release -j "$(nproc)")
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
"$build/glimmerfind" --monkey "$seed" --events "$events" --data-dir "$work" \
    --resources "$root/Resources"
