#!/usr/bin/env bash
# Builds the libFuzzer targets (clang) into build-fuzz and runs every one of
# them, side by side, for the same number of seconds:
#   bash scripts/fuzz.sh 10                    the CI smoke run
#   bash scripts/fuzz.sh 3600                  a long run
#   bash scripts/fuzz.sh 600 fuzz_key_script   one target
# The seconds may also come from FUZZ_SECONDS (default 10). What a run finds
# is kept in build-fuzz/corpus/<target> and used again by the next run;
# the seeds in fuzz/corpus/<target> are only read. A crash, a sanitizer
# report or a broken property stops that target, leaves the input in
# build-fuzz/artifacts/ and makes this script exit non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-${FUZZ_SECONDS:-10}}
shift $(( $# > 0 ? 1 : 0 ))
case "$seconds" in
  ''|*[!0-9]*) echo "fuzz.sh: seconds must be a whole number, not '$seconds'" >&2; exit 2 ;;
esac
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_number_reader fuzz_text_reader fuzz_music_parser
                                     fuzz_number_format fuzz_key_script fuzz_settings
                                     fuzz_url_options fuzz_readout)

build=${FUZZ_BUILD:-build-fuzz}
cxx=${FUZZ_CXX:-clang++}
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DANGLESTEP_HARDENING=OFF \
      -DANGLESTEP_FUZZ=ON -DANGLESTEP_TESTS=OFF -DANGLESTEP_BENCH=OFF -DANGLESTEP_SDL=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target "${targets[@]}"

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
mkdir -p "$build/artifacts" "$build/logs"

pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap 'stop_all; exit 130' INT TERM

for t in "${targets[@]}"; do
  seeds=fuzz/corpus/${t#fuzz_}
  [ -d "$seeds" ] || { echo "fuzz.sh: no seed corpus $seeds" >&2; exit 2; }
  mkdir -p "$build/corpus/$t"
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$t-" "$build/corpus/$t" "$seeds" >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=()
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$' || true)
    echo "fuzz.sh: $t passed (${runs:-?} runs in ${seconds} s)"
  else
    failed+=("$t")
    echo "fuzz.sh: $t FAILED; from $build/logs/$t.log:" >&2
    grep -m 3 -A 4 -E 'property failed|ERROR:|runtime error' "$build/logs/$t.log" >&2 || true
    echo "..." >&2
    tail -n 12 "$build/logs/$t.log" >&2
  fi
done
trap - INT TERM

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: failed: ${failed[*]}; inputs in $build/artifacts/ (replay: $build/fuzz/<target> <file>)" >&2
  exit 1
fi
