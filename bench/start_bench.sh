#!/usr/bin/env bash
# Start time: launch to the first menu frame drawn and the program closed (`skyfang --frames 1`),
# beside a bare SDL and GL window doing the same with one cleared frame (bare_window_bench), both
# on llvmpipe on the same cores, taking turns. Prints each run's pair and their ratio, then the
# ratio's min, median and max (target: at most 2).
#   bench/start_bench.sh [BUILD_DIR [RUNS]]    (build/release, 7)
# $BENCH_CORES: the cores both run on (12,13). With COLD=1 each run starts with empty caches
# (Mesa's shader cache under $XDG_CACHE_HOME, the game's own in its data folder's "cache").
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
runs="${2:-7}"
cores="${BENCH_CORES:-12,13}"
for program in skyfang bench/bare_window_bench; do
  if [ ! -x "$build/$program" ]; then
    echo "start_bench: $build/$program is not built" >&2
    exit 1
  fi
done
export LP_NUM_THREADS=2
if [ -z "${DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then export SDL_VIDEODRIVER=offscreen; fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export XDG_CACHE_HOME="$scratch/cache"

# Wall seconds of one run of the command.
seconds() {
  local start end
  start=$(date +%s%N)
  taskset -c "$cores" "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", (b - a) / 1e9 }'
}
fresh() { if [ "${COLD:-0}" = 1 ]; then rm -rf "$XDG_CACHE_HOME" "$scratch/data/cache"; fi; }

# One run of each first, untimed: the disk's and Mesa's caches warm up.
fresh; seconds "$build/skyfang" --frames 1 --data-dir "$scratch/data" >/dev/null
fresh; seconds "$build/bench/bare_window_bench" >/dev/null
ratios=()
for ((run = 1; run <= runs; ++run)); do
  fresh; game=$(seconds "$build/skyfang" --frames 1 --data-dir "$scratch/data")
  fresh; bare=$(seconds "$build/bench/bare_window_bench")
  ratio=$(awk -v g="$game" -v b="$bare" 'BEGIN { printf "%.2f", g / b }')
  ratios+=("$ratio")
  echo "run $run: game $game s, bare window $bare s: ${ratio}x"
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1 } END {
  printf "first menu frame / bare window: min %.2fx, median %.2fx, max %.2fx over %d runs (target: at most 2x)\n",
         r[1], r[int((NR + 1) / 2)], r[NR], NR }'
