#!/usr/bin/env bash
# The long run of every libFuzzer target: at least a million executions each (RUNS, default
# 1,000,000), all targets at once, built with clang under AddressSanitizer and UBSan in
# build/fuzz-long. Prints executions, crashes, leaks, timeouts and out-of-memory stops per
# target; exits non-zero when any target found something (inputs in build/fuzz-long/findings).
#   tools/fuzz_long.sh [RUNS]
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-1000000}
build=$source_dir/build/fuzz-long

# Build once, then one process per target, each with its own folder for its logs.
bash "$source_dir/fuzz/run.sh" --build-only "$build" "$runs" || exit 1
targets=$(cd "$source_dir/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//')
pids=()
for target in $targets; do
    bash "$source_dir/fuzz/run.sh" --no-build "$build" "$runs" "$target" \
        >"$build/$target.summary" 2>&1 &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
printf '%-20s %12s %8s %6s %9s %5s\n' target executions crashes leaks timeouts oom
for target in $targets; do
    sed -n '2p' "$build/$target.summary"
    if grep -q '^---' "$build/$target.summary"; then sed -n '3,$p' "$build/$target.summary"; fi
done
exit "$failed"
