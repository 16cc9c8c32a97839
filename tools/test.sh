#!/usr/bin/env bash
# Installs what is missing, builds one preset (default: release) and runs every test, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
bash tools/install-deps.sh
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
# Each replayed walkthrough's level, time and stars (tests/walkthroughs).
grep -h "^walkthrough replay: " "build/$preset/Testing/Temporary/LastTest.log" | sort || true
