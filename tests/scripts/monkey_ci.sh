#!/usr/bin/env bash
# The monkey in the suite: four seeds of 12,500 events each, 50,000 events in
# all, run side by side by the desktop binary's --monkey mode. Every run must
# end clean (under the sanitizers a crash, a leak at exit or undefined
# behaviour fails it too), and together they must reach every screen, both
# modes of play, the pause and settings dialogs, both level ends, the locked
# notice, the category screen and the editor, and boot the game again after
# the exit button. The reports are printed, with the wall time of each run.
#
# GLIMMER_MONKEY_EVENTS and GLIMMER_MONKEY_SURFACE (WIDTHxHEIGHT of the
# headless surface, 120x80 here) change the size of the runs. A run still going
# after GLIMMER_MONKEY_SECONDS (3600) is stopped with SIGTERM, as is every run
# when this script gets SIGTERM or SIGINT: each then prints its report, which
# says how many events it played, and the script fails.
set -euo pipefail
source_dir=$1 build_dir=$2
game="$build_dir/glimmerfind"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seeds=(1 2 3 4)
events=${GLIMMER_MONKEY_EVENTS:-12500}
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export GLIMMER_MONKEY_SURFACE=${GLIMMER_MONKEY_SURFACE:-120x80}

limit=${GLIMMER_MONKEY_SECONDS:-3600}

# waits for PID to end, also when a signal this shell traps cut the first wait short.
wait_for() {
    local status=0
    wait "$1" || status=$?
    while ((status > 128)) && kill -0 "$1" 2>/dev/null; do
        status=0
        wait "$1" || status=$?
    done
    return "$status"
}

pids=()
for seed in "${seeds[@]}"; do
    (
        start=$(date +%s)
        timeout --signal=TERM --kill-after=60 "$limit" "$game" --monkey "$seed" \
            --events "$events" --data-dir "$work/data-$seed" --resources "$source_dir/Resources" \
            >"$work/report-$seed.txt" 2>"$work/stderr-$seed.txt" &
        run=$!
        trap 'kill -TERM "$run" 2>/dev/null || true' TERM INT
        status=0
        wait_for "$run" || status=$?
        echo "wall time of seed $seed: $(($(date +%s) - start)) s" >>"$work/report-$seed.txt"
        exit "$status"
    ) &
    pids+=($!)
done
trap 'kill -TERM "${pids[@]}" 2>/dev/null || true' TERM INT

failed=0
for i in "${!seeds[@]}"; do
    if ! wait_for "${pids[$i]}"; then
        echo "monkey seed ${seeds[$i]} failed:" >&2
        cat "$work/report-${seeds[$i]}.txt" >&2
        tail -n 60 "$work/stderr-${seeds[$i]}.txt" >&2
        failed=1
    fi
done
cat "$work"/report-*.txt
((failed == 0)) || exit 1

python3 - "$work" "${seeds[@]}" <<'PY'
import re, sys
work, seeds = sys.argv[1], sys.argv[2:]
screens, boots = set(), {}
for seed in seeds:
    text = open(f"{work}/report-{seed}.txt").read()
    assert "\nmonkey: clean\n" in text, f"seed {seed} did not end clean"
    block = text.split("screens (times entered, frames shown):\n", 1)[1].split("slowest frame:", 1)[0]
    screens.update(line.strip().rsplit(":", 1)[0] for line in block.splitlines() if line.strip())
    boots[seed] = int(re.search(r", (\d+) boots,", text).group(1))
wanted = [
    "SplashScreen", "MainMenuScene", "LevelSelectionScene", "LevelSelectionScene, locked notice",
    "ChooseDifficulty", "ModeSelection", "GameScene, words", "GameScene, pictures",
    "GameScene, words, pause dialog", "GameScene, pictures, pause dialog",
    "GameScene, words, settings dialog", "GameScene, pictures, settings dialog",
    "LevelEndScene, time up", "LevelEndScene, complete", "CategorySelectionScene", "LevelEditor",
]
missing = [name for name in wanted if name not in screens]
assert not missing, f"the monkey never reached: {missing}; it saw {sorted(screens)}"
assert all(n > 1 for n in boots.values()), f"every run must boot the game again: {boots}"
PY
echo "monkey: ${#seeds[@]} runs of $events events, clean"
