#!/usr/bin/env bash
# Measures the window edition on a private virtual X server and prints a
# table: start-up time to the title screen's first present, peak memory of
# a whole run (headless and in the window), processor time while idle at the
# increment prompt and in the blinking key wait, the share of one core that
# presenting takes during a --speed max walk, and the walk's steps a second.
# Usage: scripts/measure.sh [BUILD_DIR]  (an optimised build of anglestep-en)
# The figures come from /proc/PID/stat and from the lines the backend prints
# with ANGLESTEP_TIMING=1. The sound device is SDL's dummy one, which runs
# the audio callback as a real device would. About 40 seconds.
set -euo pipefail

build=${1:-build}
bin="$build/anglestep-en"
[ -x "$bin" ] || { echo "measure: $bin not found (build it first)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "measure: Xvfb is not installed (scripts/setup.sh)" >&2; exit 2; }

tmp=$(mktemp -d)
# shellcheck source=scripts/private_xvfb.sh
source "$(dirname "$0")/private_xvfb.sh"
calc() { awk "BEGIN { printf \"$1\", $2 }"; }
verdict() { awk "BEGIN { print ($1) ? \"met\" : \"missed\" }"; }

# start_app LOG ARGS...: the window edition in the background.
start_app() {
  local log=$1
  shift
  "$bin" "$@" 2>"$log" &
  app_pid=$!
}
stop_app() {
  kill -TERM "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}
# The last running-totals line of the timing log, as
# "ms looks presents presenting_ms presenting_processor_ms".
totals() {
  grep 'anglestep timing: at ' "$1" | tail -n1 |
    sed -E 's/.* at ([0-9.]+) ms: looks ([0-9]+), presents ([0-9]+), presenting ([0-9.]+) ms \(processor ([0-9.]+) ms\)/\1 \2 \3 \4 \5/'
}
script() {  # NAME TEXT: a key script file
  printf '%b' "$2" >"$tmp/$1"
  echo "$tmp/$1"
}

rows=()
row() { rows+=("$(printf '%-44s %-40s %s' "$1" "$2" "${3:-}")"); }

# ---- (a) start-up: process start to the title screen's first present ----
startups=()
own=()
for i in 1 2 3; do
  log="$tmp/start$i.log"
  t0=$(now_us)
  start_app "$log"
  for _ in $(seq 1000); do
    grep -q 'first present' "$log" && break
    sleep 0.01
  done
  line=$(grep 'first present' "$log" || true)
  stop_app
  [ -n "$line" ] || { echo "measure: no first present in the window" >&2; cat "$log" >&2; exit 1; }
  wall=$(sed -E 's/.*wall clock ([0-9]+)\.([0-9]+).*/\1\2/' <<<"$line")
  startups+=("$(( (10#$wall - t0) / 1000 ))")
  own+=("$(sed -E 's/.*first present ([0-9.]+) ms.*/\1/' <<<"$line")")
done
row "start-up to the first present (3 runs)" "${startups[*]} ms" "(the program's own count: ${own[*]} ms)"

# ---- (b) peak memory of whole runs ----
walk_and_end=$(script walk_and_end 'key x\ntype "3.1415927\\r\\r"\nwait 2\nkey x\ntype "0\\r"\n')
headless_walk=$(script headless_walk 'key x\ntype "3.1415927\\r\\r"\nidle 2000000\nkey x\ntype "0\\r"\n')
peak_kb() {  # ARGS...: a whole run's peak resident memory in kB
  if [ -x /usr/bin/time ]; then
    timeout 60 /usr/bin/time -f '%M' -o "$tmp/rss" "$bin" "$@" >/dev/null 2>"$tmp/peak.log"
    tail -n1 "$tmp/rss"
  else
    # Without GNU time: the process's own high-water mark, read until it ends.
    "$bin" "$@" >/dev/null 2>"$tmp/peak.log" &
    local pid=$! hwm=0 v
    while kill -0 "$pid" 2>/dev/null; do
      v=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
      [ -n "$v" ] && hwm=$v
      sleep 0.02
    done
    wait "$pid" || true
    echo "$hwm"
  fi
}
kb=$(peak_kb --headless --script "$headless_walk")
row "peak memory, whole headless run" "$(calc '%.1f MB' "$kb / 1024")" "(walk of 2,000,000 steps, then 0)"
kb=$(peak_kb --speed max --script "$walk_and_end")
row "peak memory, whole window run" "$(calc '%.1f MB' "$kb / 1024")" "(scale 2, walk 2 s at --speed max, then 0)"

# ---- idle: processor time over 5 s ----
idle_share() {  # SETTLE LOG ARGS...: % of one core over 5 s after SETTLE s
  local settle=$1 log=$2
  shift 2
  start_app "$log" "$@"
  sleep "$settle"
  local c0 t0 c1 t1
  c0=$(cpu_ms "$app_pid"); t0=$(now_us)
  sleep 5
  c1=$(cpu_ms "$app_pid"); t1=$(now_us)
  stop_app
  calc '%.1f' "($c1 - $c0) * 100000 / ($t1 - $t0)"
}
at_prompt=$(script at_prompt 'key x\n')
p=$(idle_share 3 "$tmp/prompt.log" --script "$at_prompt")
row "CPU at the increment prompt, 5 s" "$p % of one core" "target < 2 %: $(verdict "$p < 2")"
p=$(idle_share 2 "$tmp/blink.log")
row "CPU in the blinking key wait, 5 s" "$p % of one core" "target < 2 %: $(verdict "$p < 2")"

# ---- the walk in the window: presenting and steps a second ----
walk=$(script walk 'key x\ntype "3.1415927\\r\\r"\n')
# SECONDS ARGS...: "steps/s presents/s present_wall% present_cpu% app_cpu% xvfb_cpu%"
# over SECONDS of a walk of radii, after 3 s for the title, the prompts and the start.
walk_figures() {
  local seconds=$1
  shift
  local log="$tmp/walk.log"
  start_app "$log" --script "$walk" "$@"
  sleep 3
  local a c0 x0 t0 b c1 x1 t1
  a=$(totals "$log"); c0=$(cpu_ms "$app_pid"); x0=$(cpu_ms "$xvfb_pid"); t0=$(now_us)
  sleep "$seconds"
  b=$(totals "$log"); c1=$(cpu_ms "$app_pid"); x1=$(cpu_ms "$xvfb_pid"); t1=$(now_us)
  stop_app
  awk -v a="$a" -v b="$b" -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v t="$((t1 - t0))" 'BEGIN {
    split(a, p); split(b, q); ms = q[1] - p[1]
    printf "%.0f %.1f %.2f %.2f %.1f %.1f", (q[2] - p[2]) * 1000 / ms, (q[3] - p[3]) * 1000 / ms,
      (q[4] - p[4]) * 100 / ms, (q[5] - p[5]) * 100 / ms, c * 100000 / t, x * 100000 / t }'
}
per60() { calc '%.2f' "$1 * 60 / ($2 > 0 ? $2 : 1)"; }  # SHARE PRESENTS_PER_S

read -r steps presents wall cpu app_cpu xvfb_cpu <<<"$(walk_figures 5 --speed max)"
# What presenting costs the processors: the program's own time in it plus
# the X server's, which copies every presented picture once more.
cost=$(calc '%.2f' "$cpu + $xvfb_cpu")
row "presenting, --speed max walk of radii" "$(per60 "$cost" "$presents") % of one core at 60/s" \
    "target < 10 %: $(verdict "$(per60 "$cost" "$presents") < 10")"
row "  = program in present + X server" "$cpu % + $xvfb_cpu % at $presents presents/s"
row "  wall time in present (walk held up)" "$wall % = $(per60 "$wall" "$presents") % at 60/s" \
    "(includes the waits for the X server)"
row "walk rate in the window, --speed max" "$steps steps/s" "(program CPU $app_cpu %)"
read -r steps presents wall cpu app_cpu xvfb_cpu <<<"$(walk_figures 4)"
row "walk rate in the window, default speed" "$steps steps/s" "(CPU $app_cpu %, X server $xvfb_cpu %)"

# The same walk headless, for comparison: 5,000,000 steps as fast as they go.
long_walk=$(script long_walk 'key x\ntype "3.1415927\\r\\r"\nidle 5000000\n')
t0=$(now_us)
"$bin" --headless --speed max --script "$long_walk" >/dev/null 2>&1
t1=$(now_us)
row "walk rate headless, --speed max" "$(calc '%.0f steps/s' "5000000 * 1000000 / ($t1 - $t0)")" \
    "(whole run, start-up included)"

printf '%s\n' "${rows[@]}"
