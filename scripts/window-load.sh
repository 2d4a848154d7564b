#!/usr/bin/env bash
# The load of the game in a window at its title: the share of one core its threads use over
# SECONDS (default 10), read from /proc after WARMUP seconds (default 5) of start-up. Without
# a display it runs under xvfb-run (a real X window, no refresh to wait for).
#   scripts/window-load.sh GAME_DIR [SECONDS]        GAME_DIR as scripts/prepare-game.sh lays it out
# A stretch of play in a window: kvreplay --window --stats (see README "Performance").
set -euo pipefail
game=$(cd "$1" && pwd)
seconds=${2:-10}
warmup=${WARMUP:-5}
if [ -z "${DISPLAY:-}" ] && [ "${KV_UNDER_XVFB:-}" != 1 ]; then
  exec env KV_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
cd "$game"
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ./kestrovan >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }  # user + system, all threads
sleep "$warmup"
start=$(ticks)
sleep "$seconds"
end=$(ticks)
hz=$(getconf CLK_TCK)
awk -v a="$start" -v b="$end" -v s="$seconds" -v hz="$hz" -v n="$(ls /proc/$pid/task | wc -l)" \
  'BEGIN { printf "the title in a window: %.1f %% of one core (%d threads)\n", (b - a) / hz / s * 100, n }'
