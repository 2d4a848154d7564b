#!/usr/bin/env bash
# How much of the game's code the stored replays reach: builds with g++ line coverage in
# build-coverage/, plays every replay of tests/e2e/replays once (not the unit tests), and prints
# the share of lines reached per folder of MainCode/ and pro_common/ and for the whole game code.
#   scripts/coverage.sh            all replays
#   REPLAYS="town-walk hero-run" scripts/coverage.sh
#   scripts/coverage.sh --unreached [FOLDER...]
#                                  also lists, file by file, the functions no replay entered
#                                  (of the folders given, MainCode/ when none is)
# JOBS (default: the processor count) bounds the compile jobs and the replays run at once;
# BUILD (default build-coverage) names the build folder.
# The lcov report is left in $BUILD/coverage.info; `genhtml` turns it into pages.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
unreached=()
if [ "${1:-}" = --unreached ]; then
  shift
  unreached=("${@:-MainCode/}")
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--unreached [FOLDER...]]" >&2
  exit 2
fi
jobs=${JOBS:-$(nproc)}
scripts/deps.sh --coverage
build=${BUILD:-build-coverage}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKV_COVERAGE=ON -DKV_TESTS=OFF -DKV_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target kestrovan kvreplay kvgamefiles kvbuildgame
game=$build/coverage-game
scripts/prepare-game.sh "$build" "$game" >/dev/null

# Counters of an earlier run would add to this one's.
find "$build" -name '*.gcda' -delete

replays=${REPLAYS:-$(cd tests/e2e/replays && for d in */; do [ -f "$d/checks.txt" ] && echo "${d%/}"; done)}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# The options of one replay, from its checks.txt, as the end-to-end test gives them.
replay_args() {
  local dir=tests/e2e/replays/$1 what value rest
  [ -f "$dir/input.txt" ] && printf '%s\n' --input "$dir/input.txt"
  sed 's/#.*//' "$dir/checks.txt" | while read -r what value rest; do
    case $what in
      ticks|seed|event|unwritable) printf '%s\n' "--$what" "$value" ;;
      save) printf '%s\n' --save "$value:$(echo "$rest" | tr -s ' ' ':')" ;;
      learn) printf '%s\n' --learn "$value:${rest// /}" ;;
      wound|raise|give) printf '%s\n' "--$what" "$value:$(echo "$rest" | tr -s ' ' ':')" ;;
    esac
  done | sed 's/:$//'
}

run_one() {
  local name=$1 out
  out=$(mktemp -d)
  mapfile -t args < <(replay_args "$name")
  # Each run plays in a copy of the game folder of its own: runs write logs and saves there.
  cp -r "$game" "$out/game"
  if "$build/kvreplay" "$out/game" "${args[@]}" >"$out/log" 2>&1; then echo "played $name"
  else echo "played $name (it reported errors: see below)"; sed 's/^/  /' "$out/log" | tail -5; fi
  rm -rf "$out"
}
export -f run_one replay_args
export build game
echo $replays | tr " " "\n" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

lcov --quiet --capture --directory "$build" --output-file "$build/all.info" --rc lcov_branch_coverage=0 2>/dev/null
lcov --quiet --extract "$build/all.info" "$root/MainCode/*" "$root/pro_common/*" \
  --output-file "$build/coverage.info" 2>/dev/null

# Lines found and hit per file, summed per folder: MainCode/X, pro_common/code/X, and totals.
awk -v root="$root/" '
  /^SF:/ { file = substr($0, 4); sub("^" root, "", file) }
  /^LF:/ { found[file] += substr($0, 4) }
  /^LH:/ { hit[file] += substr($0, 4) }
  END {
    for (f in found) {
      n = split(f, part, "/")
      if (part[1] == "MainCode") { folder = (n > 2 ? "MainCode/" part[2] : "MainCode/ (top)"); whole = "MainCode" }
      else { folder = f; sub("/[^/]*$", "", folder); whole = "pro_common" }
      lf[folder] += found[f]; lh[folder] += hit[f]
      lf[whole] += found[f]; lh[whole] += hit[f]
      lf["game code"] += found[f]; lh["game code"] += hit[f]
    }
    for (k in lf) printf "%-34s %6d of %6d lines  %5.1f %%\n", k, lh[k], lf[k], 100 * lh[k] / lf[k]
  }' "$build/coverage.info" | sort

# The functions no replay entered, per file of the folders asked for: lcov's function records
# (FN: first line and symbol, FNDA: calls and symbol), symbols demangled. Inline functions and
# templates appear once per symbol lcov saw.
if [ ${#unreached[@]} -gt 0 ]; then
  echo
  echo "Functions no replay entered:"
  awk -v root="$root/" -v folders="${unreached[*]}" '
    BEGIN { n = split(folders, want, " ") }
    /^SF:/ {
      file = substr($0, 4); sub("^" root, "", file); keep = 0
      for (i = 1; i <= n; ++i) if (index(file, want[i]) == 1) keep = 1
    }
    keep && /^FN:/ { split(substr($0, 4), f, ","); line[file, f[2]] = f[1]; names[file] = names[file] " " f[2] }
    keep && /^FNDA:/ { split(substr($0, 6), f, ","); calls[file, f[2]] += f[1] }
    END {
      for (file in names) {
        m = split(substr(names[file], 2), list, " ")
        for (i = 1; i <= m; ++i)
          if (!((file, list[i]) in seen) && calls[file, list[i]] == 0) {
            seen[file, list[i]] = 1
            printf "%s\t%d\t%s\n", file, line[file, list[i]], list[i]
          }
      }
    }' "$build/coverage.info" | sort -t"$(printf '\t')" -k1,1 -k2,2n | c++filt |
    awk -F"\t" '$1 != last { print $1; last = $1 } { printf "  %5d  %s\n", $2, $3 }'
fi
