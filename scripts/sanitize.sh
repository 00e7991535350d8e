#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan and runs the whole test suite there. Any sanitizer report, in a
# test or in a program a test starts, fails the run.
#   bash scripts/sanitize.sh                   with g++, the project's compiler
#   SANITIZE_CXX=clang++ bash scripts/sanitize.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=${SANITIZE_BUILD:-build-asan}
cxx=${SANITIZE_CXX:-g++}
jobs=$(nproc 2>/dev/null || echo 2)
# Out-of-range conversions of reals to integers are part of clang's
# "undefined" but not of gcc's; the program converts reals to pixels.
flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow"
flags+=" -fno-omit-frame-pointer"
# With the sanitizers gcc sees uninitialised values in the standard library
# where there are none.
case "$("$cxx" --version | head -n 1)" in
  *clang*) ;;
  *) flags+=" -Wno-maybe-uninitialized" ;;
esac

# ASan and LSan reports go to files, shown at the end: a test that starts a
# program sees only its exit code. UBSan reports go to the test's output.
logs="$PWD/$build/sanitizer-logs"
rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:log_path=$logs/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$logs/ubsan"
# What system libraries keep for the whole run is not ours to free.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DANGLESTEP_HARDENING=OFF \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
      -DANGLESTEP_BENCH=OFF -DANGLESTEP_FUZZ=OFF >/dev/null
cmake --build "$build" -j"$jobs"

# The window tests load Mesa's software GL driver and unload it again with
# the window; what it holds in its globals then looks leaked, with no library
# name left to suppress it by. Preloaded, the driver stays, and so do its
# globals. (The ASan runtime then is not first in the library list; that is
# harmless, the driver brings no allocator of its own.)
preload=()
dri=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
if [ -n "$dri" ]; then
  preload=(env "LD_PRELOAD=$dri" "ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0")
fi

status=0
(cd "$build" && "${preload[@]}" ctest --output-on-failure -j"$jobs") || status=$?

reports=("$logs"/*)
if [ -e "${reports[0]}" ]; then
  for r in "${reports[@]}"; do
    echo "sanitize.sh: report in $r:" >&2
    cat "$r" >&2
  done
  status=1
fi
[ "$status" -eq 0 ] && echo "sanitize.sh: the tests pass with ASan and UBSan ($cxx)"
exit "$status"
