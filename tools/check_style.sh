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

# Translation units of the build among the sources; headers are checked
# through them (HeaderFilterRegex in .clang-tidy). clang-tidy reads the build's
# compile commands from $build/style-tidy, where each precompiled header the build
# made (GCC's or another clang's, which clang-tidy cannot read) is made again for
# clang-tidy's own clang beside a copy of its header; without that clang the copy
# is read as text. Either way each source sees the same declarations.
tidy_db=$build/style-tidy
tidy_clang=clang++-$(clang-tidy --version | sed -n 's/.*LLVM version \([0-9]*\).*/\1/p')
command -v "$tidy_clang" >/dev/null || tidy_clang=
mapfile -t units < <(python3 - "$build/compile_commands.json" "$tidy_db" "$tidy_clang" "${sources[@]}" <<'PY'
import json, os, shlex, shutil, subprocess, sys
database, tidy_clang, sources = sys.argv[1], sys.argv[3], sys.argv[4:]
tidy_db = os.path.abspath(sys.argv[2])
entries = json.load(open(database))

def without_pch(args):
    """The arguments without the precompiled header's, and the header it names (or None)."""
    out, header, i = [], None, 0
    while i < len(args):
        a = args[i]
        if a == "-include" and args[i + 1].endswith("cmake_pch.hxx"):
            header, i = args[i + 1], i + 2
        elif a == "-Xclang" and args[i + 1:i + 2] == ["-include-pch"]:
            i += 4
        elif a == "-Xclang" and args[i + 1:i + 2] == ["-include"] and args[i + 3].endswith("cmake_pch.hxx"):
            header, i = args[i + 3], i + 4
        elif a == "-Winvalid-pch":
            i += 1
        else:
            out.append(a)
            i += 1
    return out, header

shutil.rmtree(tidy_db, ignore_errors=True)
os.makedirs(tidy_db)
copies = {}
for entry in entries:
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    args, header = without_pch(args)
    if header:
        if header not in copies:
            copy = os.path.join(tidy_db, "pch%d" % len(copies), "cmake_pch.hxx")
            os.makedirs(os.path.dirname(copy))
            shutil.copyfile(header, copy)
            copies[header] = copy
            if tidy_clang:
                # The source's own arguments, compiling the header instead of the source.
                flags = [a for a in args[1:] if a not in ("-c", entry["file"])]
                if "-o" in flags:
                    del flags[flags.index("-o"):flags.index("-o") + 2]
                made = subprocess.run([tidy_clang, *flags, "-Wno-pragma-system-header-outside-header",
                                       "-x", "c++-header", copy, "-o", copy + ".pch"],
                                      cwd=entry["directory"], stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
                if made.returncode != 0 and os.path.exists(copy + ".pch"):
                    os.remove(copy + ".pch")
        args[1:1] = ["-include", copies[header]]
    entry.pop("command", None)
    entry["arguments"] = args
json.dump(entries, open(os.path.join(tidy_db, "compile_commands.json"), "w"), indent=1)

built = {os.path.realpath(e["file"]) for e in entries}
for source in sources:
    if source.endswith((".cpp", ".cc")) and os.path.realpath(source) in built:
        print(source)
PY
)
echo "== clang-tidy readability-identifier-naming (${#units[@]} translation units)"
printf '%s\n' "${units[@]}" |
    xargs -P "${JOBS:-$(nproc)}" -n 8 clang-tidy -p "$tidy_db" --quiet 2>/dev/null |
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
