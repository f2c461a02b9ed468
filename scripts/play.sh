#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it on the demo content.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMOORFEN_TESTS=OFF
cmake --build "$build" -j"$(nproc)" --target moorfen
mkdir -p "$build/game"
cd "$build/game"
exec ../moorfen
