#!/usr/bin/env bash
# Builds the release preset, runs every benchmark program in bench/ and prints
# one table: each figure beside the floor or peer it is measured against in the
# same run, their ratio, the goal and whether it is met.
#
#   tools/run_benchmarks.sh                  build/release via the preset, then run all
#   tools/run_benchmarks.sh --build-dir DIR  use (and build) an existing build folder instead
#   tools/run_benchmarks.sh --only NAME      run one program (e.g. bench_plist)
#   tools/run_benchmarks.sh --repetitions N  repetitions of each benchmark (default 9)
#   tools/run_benchmarks.sh --no-instructions  skip the instruction counts (valgrind)
#   tools/run_benchmarks.sh --instructions-only  only the instruction counts
#
# Medians over the repetitions, which run interleaved in random order, of
# processor time (wall time for start-up, which spans processes), so that a
# busy machine hurts both sides of a comparison alike. The start-up benchmark
# needs a display; without one it starts Xvfb for the run. The frame-pacing row
# (bench_jitter) plays 30 s a side under xvfb-run with the opengles2 renderer.
#
# Beside the times, the CPU-side rows are counted in instructions with
# valgrind's callgrind, which gives the same figure run after run on a busy
# machine: each side runs alone under callgrind for a fixed number of
# iterations, and only the iterations themselves are counted (see
# bench/support/Instructions.h).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=""
only=""
repetitions=9
instructions=1
times=1
while (($#)); do
  case "$1" in
    --build-dir) build_dir=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --repetitions) repetitions=$2; shift 2 ;;
    --no-instructions) instructions=0; shift ;;
    --instructions-only) times=0; shift ;;
    *) sed -n '2,23p' "$0"; exit 2 ;;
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
  ((times)) || continue
  reps=$repetitions
  [[ "$name" == bench_memory ]] && reps=1  # one long run; memory is not noisy
  run=("$program")
  if [[ "$name" == bench_jitter ]]; then
    # One 30 s play a side, in a window of its own Xvfb, on the players' renderer.
    reps=1
    run=("$program" --renderer opengles2)
    command -v xvfb-run >/dev/null && run=(xvfb-run -a -s "-screen 0 1280x800x24" "${run[@]}")
  fi
  echo "running $name ..." >&2
  if ! "${run[@]}" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
      --benchmark_report_aggregates_only=true --benchmark_color=false >"$log" 2>&1; then
    echo "  $name failed; its output:" >&2
    cat "$log" >&2
  fi
  grep -o $'RESULT\t.*' "$log" >>"$results" || echo "  $name reported no result" >&2
done

# Instructions of one iteration of `benchmark` in `program`, counted by callgrind over
# `iterations` iterations; empty when valgrind is missing or the run fails.
count_instructions() {
  local program=$1 benchmark=$2 iterations=$3 out
  command -v valgrind >/dev/null || return 0
  out=$(mktemp)
  if GLIMMER_COUNT_ITERATIONS=$iterations valgrind --tool=callgrind --instr-atstart=no \
      --collect-atstart=no --callgrind-out-file="$out" "$build_dir/$program" \
      --benchmark_filter="^${benchmark}(/iterations:|\$)" --benchmark_repetitions=1 >/dev/null 2>&1; then
    awk -v n="$iterations" '/^(summary|totals):/ { print $2 / n; exit }' "$out"
  fi
  rm -f "$out"
}

# One row of instructions: item, measure, program, ours, floor, floor label, goal ratio,
# iterations.
count_row() {
  local item=$1 measure=$2 program=$3 ours=$4 floor=$5 label=$6 goal=$7 iterations=$8
  [[ -n "$only" && "$program" != "$only" ]] && return 0
  echo "counting instructions of $ours and $floor ..." >&2
  local a b
  a=$(count_instructions "$program" "$ours" "$iterations")
  b=$(count_instructions "$program" "$floor" "$iterations")
  if [[ -z "$a" || -z "$b" ]]; then
    echo "  no instruction count for $measure (is valgrind installed?)" >&2
    return 0
  fi
  awk -v item="$item" -v m="$measure" -v a="$a" -v b="$b" -v l="$label" -v g="$goal" 'BEGIN {
    r = a / b
    printf "RESULT\t%s\t%s\t%.2f M instr.\t%.2f M instr. %s\t%.3f\t<= %s\t%s\n",
           item, m, a / 1e6, b / 1e6, l, r, g, (r <= g ? "yes" : "NO")
  }' >>"$results"
}

if ((instructions)); then
  count_row 5 "play frame CPU cost in instructions (update + queue + SDL calls), software renderer" \
    bench_frame engine_play_frame raw_sdl_replay_play_frame "raw SDL replay" 1.05 60
  count_row 1 "synthetic frame in instructions (background + 200 turning sprites)" \
    bench_frame engine_frame_200_sprites raw_sdl_frame_200_sprites "raw SDL loop" 1.10 10
  count_row 2 "10,000 26x37 alpha sprites, one frame, in instructions" \
    bench_sprites engine_sprites/10000 raw_render_copy_ex/10000 "SDL_RenderCopyEx loop" 1.10 5
  count_row 5 "level load to the first drawn frame in instructions" \
    bench_level_load engine_mode_choice_to_play_built bare_decode_and_parse \
    "SDL_image decoding into textures + pugixml" 1.15 2
fi

echo
echo "| # | measure | ours | floor or peer (same run) | ratio | goal | met |"
echo "|---|---|---|---|---|---|---|"
sort -t $'\t' -k2,2n -s "$results" |
  awk -F '\t' '{ printf "| %s | %s | %s | %s | %s | %s | %s |\n", $2, $3, $4, $5, $6, $7, $8 }'
rm -f "$results" "$log"
