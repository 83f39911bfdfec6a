#!/usr/bin/env bash
# Checks the C++ tree against the house style:
#   - clang-format --dry-run -Werror with .clang-format (layout);
#   - clang-tidy with only readability-identifier-naming, as .clang-tidy and
#     Classes/.clang-tidy set it (names).
# Usage: tools/check_style.sh [BUILD_DIR] [PATH...]
#   BUILD_DIR  a configured build folder holding compile_commands.json
#              (default build/release; ./dev test makes it)
#   PATH...    folders or files to check (default: the whole tree)
# Prints each finding once and exits 1 when there is any.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
shift || true
cd "$root"
[[ -f "$build/compile_commands.json" ]] || {
    echo "no $build/compile_commands.json: configure a build first (cmake --preset release)" >&2
    exit 2
}
paths=("$@")
((${#paths[@]})) || paths=(engine Classes desktop tests bench fuzz)

mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- "${paths[@]}" | grep -E '\.(cpp|cc|h)$' | grep -v '^android/')
((${#sources[@]})) || { echo "nothing to check in ${paths[*]}" >&2; exit 2; }

status=0
echo "== clang-format (${#sources[@]} files)"
if ! clang-format --dry-run -Werror "${sources[@]}" 2>"$build/style-format.txt"; then
    grep -E '^[^ ].*: (error|warning):' "$build/style-format.txt" | cut -d: -f1 | sort | uniq -c |
        awk '{print "  " $2 ": " $1 " places to reformat"}'
    status=1
fi

# Translation units of the build that compile the sources; headers are checked through them
# (HeaderFilterRegex in .clang-tidy). In a unity build a unit is a batch of sources
# (Unity/unity_N_cxx.cxx, which includes them): those sources are checked through it, as
# headers are.
mapfile -t units < <(python3 - "$build/compile_commands.json" "${sources[@]}" <<'PY'
import json, os, re, sys
unit_of = {}
for entry in json.load(open(sys.argv[1])):
    unit = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    unit_of.setdefault(unit, unit)
    if re.search(r"/Unity/unity_[^/]*\.cxx$", unit):
        for line in open(unit):
            included = re.match(r'#include "(.+)"', line)
            if included:
                unit_of[os.path.realpath(included.group(1))] = unit
wanted = {unit_of.get(os.path.realpath(source)) for source in sys.argv[2:]
          if source.endswith((".cpp", ".cc"))}
for unit in sorted(wanted - {None}):
    print(unit)
PY
)
echo "== clang-tidy readability-identifier-naming (${#units[@]} translation units)"
printf '%s\n' "${units[@]}" |
    xargs -P "${JOBS:-$(nproc)}" -n 1 clang-tidy -p "$build" --quiet 2>/dev/null |
    grep -E '^/.*: warning: .*\[readability-identifier-naming\]' |
    sed "s|^$root/||" | sort -u >"$build/style-names.txt" || true
# Only findings inside the paths asked for.
findings=$(grep -E "^($(IFS='|'; echo "${paths[*]}"))" "$build/style-names.txt" || true)
if [[ -n "$findings" ]]; then
    echo "$findings" | sed 's/^/  /'
    echo "  $(echo "$findings" | wc -l) names to change"
    status=1
fi
((status == 0)) && echo "style: ok"
exit "$status"
