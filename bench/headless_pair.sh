#!/usr/bin/env bash
# Headless rates of several builds of the game, side by side: each repetition runs every build
# once, in turn, on the same core, so that other work on the machine weighs on all alike. Prints
# the rate (simulated seconds per wall second, from the run's own last line) as min, median and
# max over the repetitions for each build.
#   bench/headless_pair.sh REPETITIONS "GAME FLAGS" SKYFANG [SKYFANG ...]
# e.g. bench/headless_pair.sh 7 "--headless --level 18 --autopilot" old/skyfang build/release/skyfang
# The core is $BENCH_CORE (12).
set -euo pipefail
if [ $# -lt 3 ]; then
  sed -n '2,8p' "$0" >&2
  exit 2
fi
repetitions="$1"
read -r -a flags <<<"$2"
shift 2
core="${BENCH_CORE:-12}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
declare -A rates
for ((i = 1; i <= repetitions; ++i)); do
  for game in "$@"; do
    # A fresh data folder each run: a campaign starts from no progress, whoever ran before.
    data="$(mktemp -d "$scratch/run.XXXXXX")"
    line="$(taskset -c "$core" "$game" "${flags[@]}" --data-dir "$data" 2>/dev/null |
              grep -oE '[0-9.]+ s simulated, [0-9.]+ s wall' | tail -1)" || true
    if [ -z "$line" ]; then
      echo "headless_pair: $game printed no 'N s simulated, W s wall' line" >&2
      exit 1
    fi
    rates[$game]+="$(awk '{ printf "%.1f ", $1 / $4 }' <<<"$line")"
  done
done
for game in "$@"; do
  tr ' ' '\n' <<<"${rates[$game]}" | grep . | sort -g |
    awk -v game="$game" '{ r[NR] = $1 } END {
      printf "%s: %.0fx real time at the median (min %.0fx, max %.0fx, %d runs)\n",
             game, r[int((NR + 1) / 2)], r[1], r[NR], NR }'
done
