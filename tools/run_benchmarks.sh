#!/usr/bin/env bash
# Builds the release preset, runs every benchmark program in bench/ and prints
# one table: each figure beside the floor or peer it is measured against in the
# same run, their ratio, the goal and whether it is met.
#
#   tools/run_benchmarks.sh                  build/release via the preset, then run all
#   tools/run_benchmarks.sh --build-dir DIR  use (and build) an existing build folder instead
#   tools/run_benchmarks.sh --only NAME      run one program (e.g. bench_plist)
#   tools/run_benchmarks.sh --repetitions N  repetitions of each benchmark (default 9)
#
# Medians over the repetitions, which run interleaved in random order, of
# processor time (wall time for start-up, which spans processes), so that a
# busy machine hurts both sides of a comparison alike. The start-up benchmark
# needs a display; without one it starts Xvfb for the run.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=""
only=""
repetitions=9
while (($#)); do
  case "$1" in
    --build-dir) build_dir=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --repetitions) repetitions=$2; shift 2 ;;
    *) sed -n '2,15p' "$0"; exit 2 ;;
  esac
done

# Only the benchmark programs (and what they link) are built.
targets=()
for source in bench/bench_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
if [[ -z "$build_dir" ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target "${targets[@]}" >/dev/null
  build_dir=build/release
else
  cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]}" >/dev/null
fi

xvfb_pid=""
cleanup() { [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [[ -z "${DISPLAY:-}" ]] && command -v Xvfb >/dev/null; then
  for n in $(seq 90 120); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    sleep 1
    break
  done
fi
export SDL_AUDIODRIVER=dummy

results=$(mktemp)
log=$(mktemp)
for name in "${targets[@]}"; do
  program=$build_dir/$name
  [[ -n "$only" && "$name" != "$only" ]] && continue
  reps=$repetitions
  [[ "$name" == bench_memory ]] && reps=1  # one long run; memory is not noisy
  echo "running $name ..." >&2
  if ! "$program" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
      --benchmark_report_aggregates_only=true --benchmark_color=false >"$log" 2>&1; then
    echo "  $name failed; its output:" >&2
    cat "$log" >&2
  fi
  grep -o $'RESULT\t.*' "$log" >>"$results" || echo "  $name reported no result" >&2
done

echo
echo "| # | measure | ours | floor or peer (same run) | ratio | goal | met |"
echo "|---|---|---|---|---|---|---|"
sort -t $'\t' -k2,2n -s "$results" |
  awk -F '\t' '{ printf "| %s | %s | %s | %s | %s | %s | %s |\n", $2, $3, $4, $5, $6, $7, $8 }'
rm -f "$results" "$log"
