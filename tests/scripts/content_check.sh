#!/usr/bin/env bash
# Checks the shipped content under Resources/: every file the game opens by name, the level
# catalogue, and each level's background, icon, sheets and layout; then checks that the checker
# itself reports each kind of fault against the file that has it.
# Usage: content_check.sh SOURCE_DIR [BUILD_DIR]
set -euo pipefail
src="${1:?usage: content_check.sh SOURCE_DIR [BUILD_DIR]}"
checker="$src/tools/check_content.py"

python3 "$checker" "$src/Resources"

# A second, independent reader of every property list, where libplist's tool is installed.
# plistutil exits 0 even when it fails, so success is judged by its output and its silence.
if command -v plistutil >/dev/null 2>&1; then
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    while IFS= read -r -d '' plist; do
        rm -f "$work/out" "$work/err"
        plistutil -i "$plist" -f bin -o "$work/out" 2>"$work/err" || true
        if [[ -s "$work/err" || ! -s "$work/out" ]]; then
            echo "content error: ${plist#"$src/Resources/"}: plistutil cannot read it: $(cat "$work/err")" >&2
            exit 1
        fi
    done < <(find "$src/Resources" -name '*.plist' -print0)
fi

python3 "$checker" --self-test "$src/Resources"
