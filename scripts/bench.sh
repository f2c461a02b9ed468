#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs each engine measurement beside its baseline, then
# prints one table of ratios against their goals.
#   scripts/bench.sh           full run, judged
#   scripts/bench.sh --brief   each benchmark briefly on small inputs, not judged (CI)
# BENCH_JOBS sets the build's parallel jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."

brief=0
if [[ "${1:-}" == "--brief" ]]; then brief=1; fi

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null MOORFEN_HEADLESS=1
build=${BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMOORFEN_BENCH=ON -DMOORFEN_TESTS=ON >/dev/null
cmake --build "$build" -j"${BENCH_JOBS:-$(nproc)}" --target \
  bench_packed_files bench_scene_load bench_frame bench_memory bench_idle

args=()
if [[ $brief == 1 ]]; then
  export MOORFEN_BENCH_BRIEF=1
  args+=(--benchmark_min_time=0.01)
fi

results=$(mktemp)
trap 'rm -f "$results"' EXIT
# A full run times the engine and its baseline ten times each, in random interleaved order so
# that neither side gets the quieter moments, and judges the medians. Memory and idle measure
# one fresh process or one stretch each and run once.
repeated=(--benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
          --benchmark_report_aggregates_only=true)
for name in packed_files scene_load frame memory idle; do
  echo "running bench_$name" >&2
  extra=()
  if [[ $brief == 0 && $name != memory && $name != idle ]]; then extra=("${repeated[@]}"); fi
  "$build/bench/bench_$name" --benchmark_format=csv "${args[@]}" "${extra[@]}" 2>/dev/null \
    | sed -n '/^name,/,$p' >>"$results"
done

# Rows are <Group>_Engine and <Group>_Baseline (real time); a row with the counters
# "engine" and "baseline" carries both values itself (memory in MB beside the bare loop's peak,
# idle processor time in percent of one core).
awk -F, -v brief="$brief" '
  BEGIN {
    goal["Frame"] = 1.05; goal["SceneLoad"] = 1.3; goal["PackedFiles"] = 1.5
    goal["PackedSmallFiles"] = 1.5; goal["PackedScene"] = 1.5; goal["Memory"] = 1.2
    goal["Idle"] = 1.5
    rows = 0
    order[++rows] = "Frame"; order[++rows] = "SceneLoad"; order[++rows] = "PackedFiles"
    order[++rows] = "PackedSmallFiles"; order[++rows] = "PackedScene"; order[++rows] = "Memory"
    order[++rows] = "Idle"
    counterUnit["Memory"] = "MB"; counterUnit["Idle"] = "%"
  }
  # Each benchmark binary prints its own header: columns are looked up in the latest one only.
  /^name,/ { split("", col); for (i = 1; i <= NF; ++i) { h = $i; gsub(/"/, "", h); col[h] = i }; next }
  {
    name = $1; gsub(/"/, "", name)
    # Of the summaries of repeated runs only the median is judged.
    if (name ~ /_(mean|stddev|cv)$/) next
    sub(/\/.*/, "", name); sub(/_median$/, "", name)
    group = name; sub(/_[^_]*$/, "", group); side = substr(name, length(group) + 2)
    if (col["error_occurred"] && $col["error_occurred"] == "true") { failed[group] = 1; next }
    if (col["engine"] && $col["engine"] != "" && col["baseline"] && $col["baseline"] != "") {
      engine[group] = $col["engine"]; baseline[group] = $col["baseline"]; unit[group] = counterUnit[group]
      if (col["decoded"] && $col["decoded"] != "") decoded[group] = $col["decoded"]
    } else if (side == "Engine") {
      engine[group] = $col["real_time"]; unit[group] = $col["time_unit"]
    } else if (side == "Baseline") {
      baseline[group] = $col["real_time"]; unit[group] = $col["time_unit"]
    }
  }
  END {
    printf "%-16s %16s %16s %7s %5s  %s\n", "benchmark", "engine", "baseline", "ratio", "goal", "verdict"
    bad = 0
    for (k = 1; k <= rows; ++k) {
      g = order[k]
      if (failed[g] || !(g in engine) || !(g in baseline) || baseline[g] + 0 <= 0) {
        printf "%-16s %16s %16s %7s %5.2f  %s\n", g, "-", "-", "-", goal[g], "FAILED TO RUN"; bad = 1; continue
      }
      r = engine[g] / baseline[g]
      verdict = brief ? "not judged (brief)" : (r <= goal[g] ? "ok" : "MISSES GOAL")
      printf "%-16s %13.2f %-2s %13.2f %-2s %7.2f %5.2f  %s", g, engine[g], unit[g], baseline[g], unit[g], r, goal[g], verdict
      if (g in decoded) printf " (decoded pictures %.2f %s)", decoded[g], unit[g]
      printf "\n"
    }
    exit bad
  }' "$results"
