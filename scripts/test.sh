#!/usr/bin/env bash
# Installs what the project needs, builds everything and runs every test headless.
# Usage: scripts/test.sh [preset]   (default, ci, dev, asan, tsan, tsan-ci, fuzz; without one: "default", or under CI the
# CI run below)
# Under CI (CI=true, no preset given): the "ci" build without the test programs that only the sanitizer steps run
# (preset "ci-beside-sanitizers") with its tests but those that the sanitizer steps run (each
# test runs once, under the strictest build that carries it; among them the check that every source and header
# of src/ compiles on its own), then the game as scripts/run.sh builds it ("default", target kavrel) started in a
# real window to its title and out, then every test program without a window, the fuzz seed replays and the
# restless player's short run under the address and undefined-behaviour sanitizers ("asan-ci" builds only those
# programs; the short run, the longest, starts first and the others run beside it), then the suites of the layout
# system, the UI framework, the sound and the program (its GL suite and its whole-program start-up and close too),
# whose code runs on more than one thread, under the thread sanitizer ("tsan-ci-core"). Any failure, a sanitizer's included, fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# build_and_test <configure preset> <build and test preset> [<test preset>]
# The tests run three jobs for every two cores: a screen test keeps about one core busy while its frames are
# drawn (Mesa's software renderer rasterises on the thread that draws, LP_NUM_THREADS=0 in the test presets), but
# it also waits, for its input's pace and for the files and sounds it checks, and a third job fills those waits.
build_and_test() {
  cmake --preset "$1"
  cmake --build --preset "$2"
  ctest --preset "${3:-$2}" --parallel "$(( ($(nproc) * 3 + 1) / 2 ))"
}

if [ $# -gt 0 ]; then
  build_and_test "$1" "$1"
elif [ "${CI:-}" = "true" ]; then
  # The tests that the sanitizer steps below run as well (labelled `sanitized`) and the fuzz seed replays run
  # there only, under the stricter builds; the programs that hold nothing else are not built here.
  build_and_test ci-beside-sanitizers ci-beside-sanitizers
  # What scripts/run.sh builds, the same preset and target, started as a user starts it: a real window (on a
  # virtual display), the opening stills clicked through to the title menu, then Exit and Yes; exit code 0.
  cmake --preset default
  cmake --build --preset play
  bash scripts/start-check.sh build/default/bin/kavrel
  build_and_test asan-ci asan-ci
  # The program's GL suite runs here with one of the screen gallery's eight shards: under the thread sanitizer
  # each shard took about three minutes on a busy 8-core machine, and the eight are one process, one after another.
  # Of the whole-program tests, the program's start-up, screenshot and close and two short month plays run
  # here (test_e2e_threads_gl); the longer plays stay out for time (up to five and a half minutes each under
  # this sanitizer on two cores).
  build_and_test tsan-ci tsan-ci-core
else
  build_and_test default default
fi
