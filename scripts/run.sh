#!/usr/bin/env bash
# Installs what the project needs, builds the game and its demo data set, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset play
program=build/default/bin/kavrel
if [ ! -x "$program" ]; then
  echo "The build did not produce $program." >&2
  exit 1
fi
exec "$program"
