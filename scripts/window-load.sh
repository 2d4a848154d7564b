#!/usr/bin/env bash
# The load of the game in a window at its title menu: the share of one core its threads use
# over SECONDS (default 10), read from /proc after WARMUP seconds (default 15) of start-up.
# The menu stands still from about 12 s after start (the logo from about 3 to 10 s, then the
# title fades in); the window's picture is taken at both ends of the measured stretch, and a
# stretch over which it changed is reported and fails, since it measured something else.
# Without a display it runs under xvfb-run (a real X window, no refresh to wait for).
#   scripts/window-load.sh GAME_DIR [SECONDS]        GAME_DIR as scripts/prepare-game.sh lays it out
# A stretch of play in a window: kvreplay --window --stats (see README "Performance").
set -euo pipefail
game=$(cd "$1" && pwd)
seconds=${2:-10}
warmup=${WARMUP:-15}
if [ -z "${DISPLAY:-}" ] && [ "${KV_UNDER_XVFB:-}" != 1 ]; then
  exec env KV_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
cd "$game"
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ./kestrovan >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }  # user + system, all threads
# A digest of the screen's pixels (ImageMagick's import); empty without it.
picture() { if command -v import >/dev/null; then import -window root -depth 8 rgb:- 2>/dev/null | md5sum; fi; }
sleep "$warmup"
first=$(picture)
start=$(ticks)
sleep "$seconds"
end=$(ticks)
last=$(picture)
hz=$(getconf CLK_TCK)
awk -v a="$start" -v b="$end" -v s="$seconds" -v hz="$hz" -v n="$(ls /proc/$pid/task | wc -l)" \
  'BEGIN { printf "the title menu in a window: %.1f %% of one core (%d threads)\n", (b - a) / hz / s * 100, n }'
if [ "$first" != "$last" ]; then
  echo "the picture changed while measuring: not the title menu standing still (raise WARMUP)" >&2
  exit 1
fi
