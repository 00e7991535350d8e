#!/usr/bin/env bash
# Whole --speed max headless runs against the bare limit programs
# (bench/walk_limit.h: scalar, and vector where the processor has AVX2),
# interleaved in one run, best of ROUNDS:
#   scripts/walk_run_bench.sh BUILD [BEFORE_BUILD] [ROUNDS]
# BUILD (and BEFORE_BUILD, to set a change beside what it changed) hold
# anglestep-en, from an optimised build (make bench builds build-bench);
# the limit programs come from BUILD/bench.
# Prints nanoseconds a step for dots (20 million steps), radii (2 million)
# and the scale of dot walks (10^6, 10^7, 10^8 steps) with peak memory.
set -euo pipefail
cd "$(dirname "$0")/.."
after=$1
before=${2:-}
rounds=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$after" --target anglestep_walk_limit >/dev/null
limits=(scalar)
limit_scalar=$after/bench/anglestep_walk_limit
limit_vector=$after/bench/anglestep_walk_limit_vector
if cmake --build "$after" --target anglestep_walk_limit_vector >/dev/null 2>&1 &&
  "$limit_vector" dots 1 1 >/dev/null 2>&1; then
  limits+=(vector)
fi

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
  for l in "${limits[@]}"; do v=limit_$l; measure "$l dots" 20000000 "${!v}" dots 20000000 $inc; done
  [ -n "$before" ] && measure "before dots" 20000000 "$before/anglestep-en" --headless --speed max --script "$work/dots.keys"
  measure "after dots" 20000000 "$after/anglestep-en" --headless --speed max --script "$work/dots.keys"
  for l in "${limits[@]}"; do v=limit_$l; measure "$l radii" 2000000 "${!v}" radii 2000000 $inc; done
  [ -n "$before" ] && measure "before radii" 2000000 "$before/anglestep-en" --headless --speed max --script "$work/radii.keys"
  measure "after radii" 2000000 "$after/anglestep-en" --headless --speed max --script "$work/radii.keys"
  for n in 1000000 10000000 100000000; do
    [ -n "$before" ] && measure "before scale $n" $n "$before/anglestep-en" --headless --speed max --script "$work/scale$n.keys"
    measure "after scale $n" $n "$after/anglestep-en" --headless --speed max --script "$work/scale$n.keys"
  done
done

ns() { printf '%d.%02d' $(($1 / 100)) $(($1 % 100)); }
ratio() { local r=$(($1 * 100 / $2)); printf '%d.%02d' $((r / 100)) $((r % 100)); }
echo "best of $rounds, ns a step (whole run), ratio to the scalar and the vector limit, peak memory"
for style in dots radii; do
  for l in "${limits[@]}"; do
    printf '%-8s %-6s limit %7s ns                        %6s kB\n' "$style" "$l" "$(ns "${best["$l $style"]}")" "${mem["$l $style"]}"
  done
  for side in before after; do
    [ -n "${best["$side $style"]:-}" ] || continue
    v=${best["$side $style"]}
    printf '%-8s %-12s %7s ns  ratio %s' "$style" "$side" "$(ns "$v")" "$(ratio "$v" "${best["scalar $style"]}")"
    if [ -n "${best["vector $style"]:-}" ]; then printf ' / %s' "$(ratio "$v" "${best["vector $style"]}")"; else printf '       '; fi
    printf '   %6s kB\n' "${mem["$side $style"]}"
  done
done
for n in 1000000 10000000 100000000; do
  for side in before after; do
    [ -n "${best["$side scale $n"]:-}" ] || continue
    printf 'dots %9d steps %-6s %7s ns a step  %6s kB\n' $n $side "$(ns "${best["$side scale $n"]}")" "${mem["$side scale $n"]}"
  done
done
