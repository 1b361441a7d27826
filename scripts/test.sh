#!/usr/bin/env bash
# Installs what the project needs, builds everything and runs every test headless.
# Usage: scripts/test.sh [preset]   (default: "ci" under CI, else "default"; also asan, tsan, fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-$([ "${CI:-}" = "true" ] && echo ci || echo default)}"
bash scripts/install-deps.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
