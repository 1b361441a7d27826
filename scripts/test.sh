#!/usr/bin/env bash
# Installs what the project needs, builds everything and runs every test headless.
# Usage: scripts/test.sh [preset]   (default, ci, dev, asan, tsan, tsan-ci, fuzz; without one: "default", or under CI the
# CI run below)
# Under CI (CI=true, no preset given), in three steps:
# 1. the game as scripts/run.sh builds it (preset "default", target kavrel, here with warnings as errors and
#    without the test programs that only the sanitizer steps run), started in a real window to its title and out;
#    then the rest of that build and its tests but those that the sanitizer steps run (each test runs once, under
#    the strictest build that carries it; among them the check that every source and header of src/ compiles on
#    its own);
# 2. every test program without a window, the sharing screens' program, the fuzz seed replays and the restless
#    player's short run under the address and undefined-behaviour sanitizers ("asan-ci" builds only those programs;
#    the short run, the longest, starts first and the others run beside it);
# 3. the suites of the layout system, the UI framework, the sound and the program (its GL suite and its
#    whole-program start-up and close too), whose code runs on more than one thread, under the thread sanitizer
#    ("tsan-ci-core").
# Any failure, a sanitizer's included, fails the run. Each step prints the seconds the run has taken when it ends.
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
  step() { echo "== ${SECONDS} s: $*"; }
  # What scripts/run.sh builds, the same preset and target, started as a user starts it: a real window (on a
  # virtual display), the opening stills clicked through to the title menu, then Exit and Yes; exit code 0. The
  # rest of the build follows in the same folder, so the libraries are compiled once for both.
  cmake --preset default -DKV_WERROR=ON -DKV_LEAVE_SANITIZED_TESTS=ON
  cmake --build --preset play
  bash scripts/start-check.sh build/default/bin/kavrel
  step "the game built and started"
  # The tests that the sanitizer steps below run as well (labelled `sanitized`) and the fuzz seed replays run
  # there only, under the stricter builds; the programs that hold nothing else are not built here.
  build_and_test default default default-beside-sanitizers
  step "the default build's tests"
  build_and_test asan-ci asan-ci
  step "the address sanitizer's step"
  # Of the program's GL suite only the screen manager's tests run here (the render thread beside the main thread):
  # the others draw screens on one thread, and took some seven minutes of a core under this sanitizer; they run in
  # the first step.
  # Of the whole-program tests, the program's start-up, screenshot and close and two short month plays run
  # here (test_e2e_threads_gl); the longer plays stay out for time (up to five and a half minutes each under
  # this sanitizer on two cores).
  build_and_test tsan-ci tsan-ci-core
  step "the thread sanitizer's step"
else
  build_and_test default default
fi
