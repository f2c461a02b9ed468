#!/usr/bin/env bash
# Builds the fuzz targets with clang, writes each one's seed corpus, and runs every fuzzer for
# FUZZ_SECONDS (default 60; never less under CI), several at once. Fails when a fuzzer finds a
# crash, a hang, a leak or a sanitizer report; the input that did it is kept in
# <build>/fuzz/artifacts/<name>/.
#   FUZZ_SECONDS  time per fuzzer          FUZZ_TARGETS  names to run (default: all)
#   FUZZ_JOBS     fuzzers at once (nproc)  BUILD_DIR     build folder (build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
root=$(pwd)
build=${BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc)}
# CI gives every fuzzer at least a minute; the fuzzers run side by side, so the wall time is
# the number of rounds (fuzzers / jobs, rounded up) times that.
if [ "${CI:-}" = true ] && [ "$seconds" -lt 60 ]; then seconds=60; fi
[ "$jobs" -ge 1 ] || jobs=1

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DMOORFEN_FUZZ=ON -DMOORFEN_TESTS=OFF
cmake --build "$build" -j"$(nproc)" --target fuzzers

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null MOORFEN_HEADLESS=1
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Every fuzzer runs in a private folder of its own under here (in memory where possible).
scratch=/dev/shm
[ -d "$scratch" ] && [ -w "$scratch" ] || scratch=${TMPDIR:-/tmp}
TMPDIR=$(mktemp -d "$scratch/moorfen-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

out=$root/$build/fuzz
[[ $build = /* ]] && out=$build/fuzz
mkdir -p "$out/logs"
# The fuzzers are the sources, not whatever binaries an older build left behind.
names=()
for src in fuzz/*_fuzzer.cpp; do
  name=${src#fuzz/}
  name=${name%_fuzzer.cpp}
  if [ -n "${FUZZ_TARGETS:-}" ] && [[ " $FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
  names+=("$name")
done
[ ${#names[@]} -gt 0 ] || { echo "no fuzzers to run" >&2; exit 1; }
rounds=$(( (${#names[@]} + jobs - 1) / jobs ))
echo "${#names[@]} fuzzers, $jobs at once, ${seconds}s each: about $(( rounds * seconds ))s"

for name in "${names[@]}"; do
  bin=$out/fuzz_$name
  rm -rf "$out/seeds/$name" "$out/logs/$name".*
  MOORFEN_FUZZ_WRITE_SEEDS=$out/seeds/$name "$bin"
  mkdir -p "$out/corpus/$name" "$out/artifacts/$name"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzzing $name for ${seconds}s"
  (
    rc=0
    "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$out/artifacts/$name/" "$out/corpus/$name" "$out/seeds/$name" \
      >"$out/logs/$name.log" 2>&1 || rc=$?
    echo "$rc" >"$out/logs/$name.rc"
  ) &
done
wait

failed=()
for name in "${names[@]}"; do
  rc=$(cat "$out/logs/$name.rc" 2>/dev/null || echo missing)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$name.log" | tail -1)
  corpus=$(find "$out/corpus/$name" -type f | wc -l)
  if [ "$rc" = 0 ]; then
    echo "ok      $name (${runs:-?} inputs, corpus of $corpus)"
  else
    echo "FAILED  $name (exit $rc): last lines of $out/logs/$name.log"
    grep -v '^"' "$out/logs/$name.log" | tail -60 | sed 's/^/    /'
    failed+=("$name")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzzers that failed: ${failed[*]}" >&2; exit 1; }
