#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UBSan) and runs each of them a
# given number of times, seeded with every shipped file of its kind, then prints one line per
# target: executions, crashes, leaks, timeouts and out-of-memory stops.
#   fuzz/run.sh [--build-only | --no-build] BUILD_FOLDER RUNS [TARGET...]
# Exits 0 when every target ran its RUNS without a finding, 1 when one found something (its
# input is kept in BUILD_FOLDER/findings), and 77 when this machine has no clang to build with.
set -euo pipefail

usage="usage: fuzz/run.sh [--build-only | --no-build] BUILD_FOLDER RUNS [TARGET...]"
step=all
case ${1:-} in
    --build-only) step=build; shift ;;
    --no-build) step=run; shift ;;
esac
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?$usage}
runs=${2:?$usage}
shift 2

if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
    echo "fuzz: no clang on this machine; the fuzz targets need clang's libFuzzer"
    exit 77
fi

mkdir -p "$build"
build=$(cd "$build" && pwd)
# clang without its runtime libraries (libclang-rt) cannot link a fuzz target.
probe=$build/probe
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
    >"$probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe.cpp" -o "$probe" >"$probe.log" 2>&1; then
    echo "fuzz: this clang cannot link libFuzzer with the sanitizers (is libclang-rt installed?)"
    cat "$probe.log"
    exit 77
fi
if (($# == 0)); then
    set -- $(cd "$source_dir/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//')
fi

# Debug keeps the assertions; -O1 makes the runs several times quicker than -O0; line tables
# are all the debug information a finding's stack trace needs, and compile much faster.
if [[ $step != run ]]; then
    cmake -S "$source_dir" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DGLIMMER_SANITIZE=ON -DGLIMMER_FUZZ=ON -DBUILD_TESTING=OFF -DGLIMMER_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-gline-tables-only -O1" \
        -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only -O1" \
        >"$build/configure.log" 2>&1 ||
        { cat "$build/configure.log"; exit 1; }
    cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "$@" >"$build/build.log" 2>&1 ||
        { tail -n 60 "$build/build.log"; exit 1; }
fi
[[ $step != build ]] || exit 0

# The seeds of a target: every shipped and fixture file of the kind it reads, copied afresh.
seed() {
    local target=$1 seeds=$build/seeds/$1
    rm -rf "$seeds"
    mkdir -p "$seeds"
    local roots=("$source_dir/Resources" "$source_dir/tests/fixtures")
    case $target in
        fuzz_bitmap_font)
            find "${roots[@]}" -type f \( -name '*.fnt' -o -name '*.txt' \) -print0 |
                while IFS= read -r -d '' f; do
                    if head -c 5 "$f" | grep -q '^info '; then cp "$f" "$seeds/"; fi
                done ;;
        fuzz_picture)
            find "${roots[@]}" -type f \( -name '*.png' -o -name '*.jpg' \) -print0 |
                xargs -0 -I{} cp --backup=numbered {} "$seeds/" ;;
        fuzz_particle_effect)
            find "${roots[@]}" -type f -name '*.plist' -print0 |
                xargs -0 grep -lZ '<key>maxParticles</key>' |
                xargs -0 -I{} cp --backup=numbered {} "$seeds/" ;;
        *)
            find "${roots[@]}" -type f -name '*.plist' -print0 |
                xargs -0 -I{} cp --backup=numbered {} "$seeds/" ;;
    esac
}

# The longest input a target is given: the largest seeds are cut to it, which keeps each run
# quick and still gives cut-short files.
max_len() {
    case $1 in
        fuzz_picture) echo 65536 ;;
        *) echo 16384 ;;
    esac
}

findings=$build/findings
mkdir -p "$findings"
failed=0
printf '%-20s %12s %8s %6s %9s %5s\n' target executions crashes leaks timeouts oom
for target in "$@"; do
    seed "$target"
    # A fresh corpus and no old findings, so that a run can be repeated as it was.
    corpus=$build/corpus/$target
    rm -rf "$corpus" "$findings/$target-"*
    mkdir -p "$corpus"
    log=$build/$target.log
    status=0
    (cd "$build" && "./$target" -runs="$runs" -seed=1 -max_len="$(max_len "$target")" \
        -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$findings/$target-" "$corpus" "$build/seeds/$target") \
        >"$log" 2>&1 || status=$?
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    count() { find "$findings" -name "$target-$1-*" | wc -l; }
    crashes=$(count crash) leaks=$(count leak) timeouts=$(count timeout) oom=$(count oom)
    printf '%-20s %12s %8s %6s %9s %5s\n' "$target" "${executions:-0}" "$crashes" "$leaks" \
        "$timeouts" "$oom"
    if ((status != 0 || crashes + leaks + timeouts + oom > 0)); then
        failed=1
        echo "--- $target stopped (exit $status); the end of $log:"
        tail -n 40 "$log"
    fi
done
exit "$failed"
