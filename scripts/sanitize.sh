#!/usr/bin/env bash
# Builds every test suite with AddressSanitizer and UndefinedBehaviorSanitizer in its own build
# folder and runs them all headless. Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
root=$(pwd)
build=${BUILD_DIR:-build-asan}

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null MOORFEN_HEADLESS=1
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# SDL and Mesa load the GL libraries and the software rasteriser at run time and unload them
# again; blocks they still held then look leaked from a module LeakSanitizer can no longer name
# or suppress. Loaded from the start, they are never unloaded (the sanitizer must then allow
# libraries ahead of its own runtime).
gl_preload="libEGL.so.1 libGL.so.1"
swrast=/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so
[ -f "$swrast" ] && gl_preload="$gl_preload $swrast"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOORFEN_SANITIZE=ON -DMOORFEN_TESTS=ON
cmake --build "$build" -j"$(nproc)"
LD_PRELOAD="$gl_preload${LD_PRELOAD:+ $LD_PRELOAD}" \
  ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0 \
  ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
