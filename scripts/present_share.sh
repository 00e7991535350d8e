#!/usr/bin/env bash
# The share of one core that presenting takes during a --speed max walk in
# the window, the program's own time in present plus the X server's, on a
# private virtual X server at scale 2, for several builds or presentation
# paths side by side: interleaved, best of ROUNDS, for a walk of radii and
# one of dots (3.1415927 degrees).
# Usage: scripts/present_share.sh [-r ROUNDS] [-s SECONDS] LABEL=BINARY[,VAR=VALUE...] ...
#   e.g. scripts/present_share.sh before=old/anglestep-en after=build-bench/anglestep-en \
#          renderer=build-bench/anglestep-en,SDL_RENDER_DRIVER=software
# Figures are normalised to 60 presents a second. About (SECONDS + 3) x 2 x
# ROUNDS seconds per variant.
set -euo pipefail

rounds=5
seconds=4
while getopts r:s: opt; do
  case $opt in
    r) rounds=$OPTARG ;;
    s) seconds=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-r ROUNDS] [-s SECONDS] LABEL=BINARY[,VAR=VALUE...] ..." >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "present_share: Xvfb is not installed (scripts/setup.sh)" >&2; exit 2; }

tmp=$(mktemp -d)
# shellcheck source=scripts/private_xvfb.sh
source "$(dirname "$0")/private_xvfb.sh"
totals() {  # LOG: "ms presents presenting_processor_ms" of the last totals line
  grep 'anglestep timing: at ' "$1" | tail -n1 |
    sed -E 's/.* at ([0-9.]+) ms: looks [0-9]+, presents ([0-9]+), presenting [0-9.]+ ms \(processor ([0-9.]+) ms\)/\1 \2 \3/'
}
printf 'key x\ntype "3.1415927\\r\\r"\n' >"$tmp/radii"
printf 'key x\ntype "3.1415927\\r.\\r"\n' >"$tmp/dots"

# VARIANT STYLE: "program% x% total%" at 60 presents a second, after 3 s for
# the title, the prompts and the walk's start.
measure() {
  local variant=$1 style=$2 log="$tmp/run.log"
  local bin=${variant%%,*} vars=()
  [ "$bin" != "$variant" ] && IFS=, read -r -a vars <<<"${variant#*,}"
  env "${vars[@]}" "$bin" --speed max --script "$tmp/$style" 2>"$log" &
  app_pid=$!
  sleep 3
  local a b x0 x1 t0 t1
  a=$(totals "$log"); x0=$(cpu_ms "$xvfb_pid"); t0=$(now_us)
  sleep "$seconds"
  b=$(totals "$log"); x1=$(cpu_ms "$xvfb_pid"); t1=$(now_us)
  kill -TERM "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  awk -v a="$a" -v b="$b" -v x="$((x1 - x0))" -v t="$((t1 - t0))" 'BEGIN {
    split(a, p); split(b, q); ms = q[1] - p[1]; n = (q[2] - p[2]) * 1000 / ms
    # No present at all (a picture that stopped changing) costs nothing more.
    f = n > 0 ? 60 / n : 1
    prog = (q[3] - p[3]) * 100 / ms * f; xs = x * 100000 / t * f
    printf "%.2f %.2f %.2f %.1f", prog, xs, prog + xs, n }'
}

labels=()
variants=()
for arg in "$@"; do
  labels+=("${arg%%=*}")
  variants+=("${arg#*=}")
done
declare -A best
for ((r = 1; r <= rounds; r++)); do
  for style in radii dots; do
    for i in "${!variants[@]}"; do
      read -r prog xs total n <<<"$(measure "${variants[$i]}" "$style")"
      key="$i.$style"
      if [ -z "${best[$key]:-}" ] || awk -v a="$total" -v b="${best[$key]##* }" 'BEGIN { exit !(a < b) }'; then
        best[$key]="$prog $xs $n $total"
      fi
    done
  done
done

echo "presenting at --speed max, scale 2, % of one core at 60 presents/s, best of $rounds:"
printf '%-12s %-6s %8s %8s %8s %10s\n' variant walk program X total presents/s
for style in radii dots; do
  for i in "${!variants[@]}"; do
    read -r prog xs n total <<<"${best[$i.$style]}"
    printf '%-12s %-6s %8s %8s %8s %10s\n' "${labels[$i]}" "$style" "$prog" "$xs" "$total" "$n"
  done
done
