#!/usr/bin/env bash
# Whole --speed max headless runs against the bare limit program
# (../shared/bench/limit.cpp, built here with the program's own flags),
# interleaved in one run, best of ROUNDS:
#   scripts/walk_run_bench.sh BUILD [BEFORE_BUILD] [ROUNDS]
# BUILD (and BEFORE_BUILD, to set a change beside what it changed) hold
# anglestep-en, from an optimised build (make bench builds build-bench).
# Prints nanoseconds a step for dots (20 million steps), radii (2 million)
# and the scale of dot walks (10^6, 10^7, 10^8 steps) with peak memory.
set -euo pipefail
cd "$(dirname "$0")/.."
after=$1
before=${2:-}
rounds=${3:-5}
limit_src=${LIMIT_SOURCE:-../shared/bench/limit.cpp}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

c++ -std=c++20 -O3 -DNDEBUG -Wall -Wextra -fno-math-errno -ffp-contract=off "$limit_src" -o "$work/limit"

inc=3.1415927
script() {  # style answer, steps: the walk takes exactly that many steps
  printf 'key x\ntype "%s\\r%s\\r"\nidle %d\nkey x\ntype "0\\r"\n' "$inc" "$1" $(($2 - 1)) >"$work/$3.keys"
}
script . 20000000 dots
script "" 2000000 radii
for n in 1000000 10000000 100000000; do script . $n "scale$n"; done

declare -A best mem
now() { date +%s%N; }
measure() {  # label, steps, command...
  local label=$1 steps=$2
  shift 2
  local t0 t1 ns
  t0=$(now)
  /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null
  t1=$(now)
  ns=$(( (t1 - t0) * 100 / steps ))  # hundredths of a nanosecond a step
  if [ -z "${best[$label]:-}" ] || [ "$ns" -lt "${best[$label]}" ]; then best[$label]=$ns; fi
  mem[$label]=$(cat "$work/rss")
}

for round in $(seq "$rounds"); do
  measure "limit dots" 20000000 "$work/limit" dots 20000000 $inc
  [ -n "$before" ] && measure "before dots" 20000000 "$before/anglestep-en" --headless --speed max --script "$work/dots.keys"
  measure "after dots" 20000000 "$after/anglestep-en" --headless --speed max --script "$work/dots.keys"
  measure "limit radii" 2000000 "$work/limit" radii 2000000 $inc
  [ -n "$before" ] && measure "before radii" 2000000 "$before/anglestep-en" --headless --speed max --script "$work/radii.keys"
  measure "after radii" 2000000 "$after/anglestep-en" --headless --speed max --script "$work/radii.keys"
  for n in 1000000 10000000 100000000; do
    [ -n "$before" ] && measure "before scale $n" $n "$before/anglestep-en" --headless --speed max --script "$work/scale$n.keys"
    measure "after scale $n" $n "$after/anglestep-en" --headless --speed max --script "$work/scale$n.keys"
  done
done

ns() { printf '%d.%02d' $(($1 / 100)) $(($1 % 100)); }
ratio() { local r=$(($1 * 100 / $2)); printf '%d.%02d' $((r / 100)) $((r % 100)); }
echo "best of $rounds, ns a step (whole run), ratio to the limit, peak memory"
for style in dots radii; do
  l=${best["limit $style"]}
  printf '%-8s limit %7s ns                 %6s kB\n' "$style" "$(ns "$l")" "${mem["limit $style"]}"
  for side in before after; do
    [ -n "${best["$side $style"]:-}" ] || continue
    v=${best["$side $style"]}
    printf '%-8s %-6s%7s ns  ratio %s   %6s kB\n' "$style" "$side" "$(ns "$v")" "$(ratio "$v" "$l")" "${mem["$side $style"]}"
  done
done
for n in 1000000 10000000 100000000; do
  for side in before after; do
    [ -n "${best["$side scale $n"]:-}" ] || continue
    printf 'dots %9d steps %-6s %7s ns a step  %6s kB\n' $n $side "$(ns "${best["$side scale $n"]}")" "${mem["$side scale $n"]}"
  done
done
