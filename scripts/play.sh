#!/usr/bin/env bash
# Installs what is missing, builds the game and its demo content, and runs the demo in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMOORFEN_TESTS=OFF
cmake --build "$build" -j"$(nproc)" --target moorfen demo_game
cd "$build/game"
exec ../moorfen
