#!/usr/bin/env bash
# Installs what is missing, builds one preset (default: release) and runs every test, headless:
# each test alone through CTest, then every test binary once more as one process (all its tests
# in one run, in their order), so that a test leaning on what another left behind fails too.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
bash tools/install-deps.sh
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
# The build tree's own temporary folder (CTest gives it to every test; the one-process runs below
# use it too), emptied first and kept afterwards (the menu screenshots, for instance).
export TEST_TMPDIR="$PWD/build/$preset/test-tmp/"
rm -rf "$TEST_TMPDIR"
mkdir -p "$TEST_TMPDIR"
ctest --preset "$preset"
# Each replayed walkthrough's level, time and stars (tests/walkthroughs).
grep -h "^walkthrough replay: " "build/$preset/Testing/Temporary/LastTest.log" | sort || true
# The campaign's time per level and in all (campaign.levels_1_to_30).
grep -h "^campaign_play: " "build/$preset/Testing/Temporary/LastTest.log" || true

root="$PWD"
build="$root/build/$preset"
if [ "$preset" = asan ]; then
  export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
failed=()
for binary in "$build"/bin/*_tests; do
  name="$(basename "$binary")"
  folder="$build/tests/${name%_tests}"  # where CTest runs the binary's tests
  [ -d "$folder" ] || folder="$build"
  echo "=== $name, all its tests in one process"
  if ! (cd "$folder" && ROLLQUEST_ASSETS="$root/assets" "$binary" --gtest_brief=1); then
    failed+=("$name")
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "failed as one process: ${failed[*]}" >&2
  exit 1
fi
