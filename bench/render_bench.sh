#!/usr/bin/env bash
# Frame time of the showcase scene (or, with RENDER_BENCH_FLAGS='--level N --autopilot --after S',
# a mission's view) at 1280x720 through the whole game, beside a bare GL program
# of our own drawing the same triangles in the same order and blend states with two plain shaders
# (lit meshes, unlit textured sprites), both on llvmpipe limited to two cores.
# Each program runs RUNS times, taking turns; the lowest median of each is kept, so that other
# work on the machine disturbs both alike.
#   bench/render_bench.sh [BUILD_DIR [FRAMES [RUNS]]]    (build/release, 300, 3)
# Extra flags for the game's benchmark (--breakdown: what each part of the frame costs) go in
# $RENDER_BENCH_FLAGS; the two cores both programs run on in $BENCH_CORES (0,1).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
frames="${2:-300}"
runs="${3:-3}"
cores="${BENCH_CORES:-0,1}"
for program in skyfang_render_bench bare_gl_bench; do
  if [ ! -x "$build/bench/$program" ]; then
    echo "render_bench: $build/bench/$program is not built (cmake --build $build --target $program)" >&2
    exit 1
  fi
done
export LP_NUM_THREADS=2
if [ -z "${DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then export SDL_VIDEODRIVER=offscreen; fi
dump="$(mktemp)"
trap 'rm -f "$dump"' EXIT

ms() { sed -E 's/.*: ([0-9.]+) ms per frame.*/\1/' <<<"$1"; }
p95() { sed -E 's/.*95th percentile ([0-9.]+) ms.*/\1/' <<<"$1"; }
lower() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a + 0 < b + 0) ? "a" : "b" }'; }
game="" bare=""
for ((run = 1; run <= runs; ++run)); do
  # shellcheck disable=SC2086
  out="$(taskset -c "$cores" "$build/bench/skyfang_render_bench" --frames "$frames" --dump "$dump" \
           ${RENDER_BENCH_FLAGS:-} 2>/dev/null)"
  grep '^breakdown:' <<<"$out" || true
  line="$(grep '^game:' <<<"$out")"
  [ "$(lower "$(ms "$line")" "$(ms "$game")")" = a ] && game="$line"
  line="$(taskset -c "$cores" "$build/bench/bare_gl_bench" "$dump" --frames "$frames" | grep '^bare GL:')"
  [ "$(lower "$(ms "$line")" "$(ms "$bare")")" = a ] && bare="$line"
done
echo "$game"
echo "$bare"
awk -v g="$(ms "$game")" -v b="$(ms "$bare")" -v gp="$(p95 "$game")" -v bp="$(p95 "$bare")" 'BEGIN {
  printf "game / bare GL: %.2fx at the median, %.2fx at the 95th percentile; the game at %.1f fps, "\
         "%.1f fps at the 95th percentile (targets: at least 60 fps there, at most 1.2x)\n",
         g / b, gp / bp, 1000 / g, 1000 / gp }'
