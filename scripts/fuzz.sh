#!/usr/bin/env bash
# Fuzzes every reader of untrusted bytes: builds the libFuzzer programs of fuzz/targets/ with
# clang and runs each for SECONDS (default 600), JOBS at a time (default 2), at low priority.
# Corpora grow in build-fuzz/corpus/NAME/ from run to run, starting from the seeds our writers
# make and the kept findings of fuzz/regressions/NAME/. What a run finds (crash, leak, time-out,
# out-of-memory) is kept in fuzz/findings/NAME/, and the script then fails.
#   scripts/fuzz.sh [SECONDS]       TARGETS="mesh frame" picks targets; JOBS=n; BUILD_JOBS=n
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${JOBS:-2}
scripts/deps.sh --fuzz
build="$PWD/build-fuzz"  # absolute: a target may change its working folder
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DKV_FUZZ=ON -DKV_TESTS=OFF -DKV_BENCH=OFF -DKV_UNITY=ON \
  -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_C_FLAGS_FUZZ=-O1 -DCMAKE_CXX_FLAGS_FUZZ=-O1 >/dev/null
cmake --build "$build" --target kv_fuzz_all ${BUILD_JOBS:+-j "$BUILD_JOBS"}

targets=${TARGETS:-$(ls fuzz/targets/*.cpp | xargs -n1 basename | sed 's/\.cpp$//')}
export build seconds
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0}

fuzz_one() {
  local name=$1
  local exe="$build/fuzz/fuzz_$name" corpus="$build/corpus/$name" seeds="$build/seeds/$name"
  local findings="$PWD/fuzz/findings/$name" regressions="$PWD/fuzz/regressions/$name" log="$build/logs/$name.log"
  mkdir -p "$corpus" "$seeds" "$findings" "$(dirname "$log")" "$regressions"
  "$exe" -kv_seeds="$seeds" >/dev/null 2>&1
  local status=0
  nice -n 19 "$exe" "$corpus" "$seeds" "$regressions" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=2560 -malloc_limit_mb=1024 -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1 || status=$?
  local execs cov
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
  local found
  found=$(find "$findings" -type f | wc -l)
  printf '%-16s execs %-9s cov %-6s findings %s%s\n' "$name" "${execs:-?}" "${cov:-?}" "$found" \
    "$([ "$status" -ne 0 ] && echo " (exit $status, see $log)")"
  [ "$status" -eq 0 ] && [ "$found" -eq 0 ]
}
export -f fuzz_one

failed=0
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'fuzz_one {}' || failed=1
if [ "$failed" -ne 0 ]; then
  echo "fuzzing found something: see fuzz/findings/ (fix it, then move the input to fuzz/regressions/NAME/)"
  exit 1
fi
