#!/usr/bin/env bash
# Only engine/platform/ talks to SDL: the game and the rest of the engine
# include no SDL header.
set -euo pipefail
cd "$1"
found=$(grep -rlE '#\s*include\s*[<"]SDL' engine Classes --include='*.h' --include='*.cpp' \
    | grep -v '^engine/platform/' || true)
if [[ -n $found ]]; then
    echo "SDL included outside engine/platform/:" >&2
    echo "$found" >&2
    exit 1
fi
echo "SDL confined to engine/platform: ok"
