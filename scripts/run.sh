#!/usr/bin/env bash
# Installs what the project needs, builds everything and starts the game on the demo data set.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
program=build/default/bin/kavrel
if [ ! -x "$program" ]; then
  echo "The build did not produce $program." >&2
  exit 1
fi
exec "$program"
