#!/usr/bin/env bash
# Sets up everything, prepares the game folder from the bundled sample data and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_TESTS=OFF -DKV_BENCH=OFF >/dev/null
cmake --build "$build"
game=game
scripts/prepare-game.sh "$build" "$game"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "No display found. Run the game under a virtual one:" >&2
  echo "  xvfb-run -a scripts/run.sh" >&2
  exit 1
fi
cd "$game"
exec ./kestrovan
