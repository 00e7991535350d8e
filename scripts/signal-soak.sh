#!/usr/bin/env bash
# Signals headless runs N times, a third each way: SIGTERM at a random
# moment, SIGTERM at the first change in the output folder, SIGKILL at a
# random moment. Each run starts with an old file under every output's name
# (--shot, --audio, --notes, --gif, --readout); after it, each name must hold the old file or
# a whole new one, and a SIGTERM must end the run with 0 (it ended first) or
# 143. Prints how many held, and fails if any did not.
#   bash scripts/signal-soak.sh N [BUILD]
set -euo pipefail
n=${1:?usage: signal-soak.sh N [BUILD]}
build=${2:-build}
bin=$(cd "$build" && pwd)/anglestep-en
command -v inotifywait >/dev/null || { echo "signal-soak: inotifywait is missing (bash scripts/setup.sh)" >&2; exit 2; }
command -v python3 >/dev/null || { echo "signal-soak: python3 is missing (it reads the readout's JSON)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$work/keys.txt
printf 'key x\ntype "90\\r.\\r"\nidle 300000\nkey x\ntype "0\\r"\n' >"$script"
echo 'the old file, kept' >"$work/old"

# Whole: a PNG ends in its IEND chunk; a WAV's header gives its sizes; a
# note log is whole lines; a GIF begins with its signature and ends in its
# trailer; a readout is whole lines of strict JSON, each one record.
le32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
whole_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] &&
  [ "$(tail -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 49454e44ae426082 ]; }
whole_wav() {
  local size
  size=$(stat -c %s "$1")
  [ "$size" -ge 44 ] && [ "$(head -c 4 "$1")" = RIFF ] &&
    [ "$(le32 "$1" 4)" -eq $((size - 8)) ] && [ "$(le32 "$1" 40)" -eq $((size - 44)) ]
}
# A run signalled before its first note has a whole, empty note log.
whole_notes() { { [ ! -s "$1" ] || [ "$(tail -c 1 "$1" | od -An -tx1 | tr -d ' ')" = 0a ]; } &&
  ! grep -qvE '^(note [0-9]+ [0-9]+ [0-9]+ [0-9]+|return [0-9]+)$' "$1"; }
whole_gif() { [ "$(head -c 6 "$1")" = GIF89a ] && [ "$(tail -c 1 "$1" | od -An -tx1 | tr -d ' ')" = 3b ]; }
whole_readout() {
  { [ ! -s "$1" ] || [ "$(tail -c 1 "$1" | od -An -tx1 | tr -d ' ')" = 0a ]; } &&
    python3 -c '
import json, sys
def refuse(name): raise ValueError(name)
for line in open(sys.argv[1], encoding="utf-8"):
    record = json.loads(line, parse_constant=refuse)
    assert isinstance(record, dict) and record["event"] in ("walk", "end")
' "$1" 2>/dev/null
}
old_or_whole() { cmp -s "$1" "$work/old" || "$2" "$1"; }

random_ms() { sleep "$(printf '0.%03d' $((RANDOM % 200)))"; }

held=0
for ((i = 0; i < n; i++)); do
  out=$work/out
  rm -rf "$out"
  mkdir "$out"
  for f in end.png sound.wav notes.txt walk.gif walk.jsonl; do cp "$work/old" "$out/$f"; done
  mode=$((i % 3))
  status=0
  if [ $mode -eq 1 ]; then
    # The watch is set up before the run starts.
    exec {events}< <(exec inotifywait -m -e create,modify,moved_to,delete,attrib --format '%e %f' "$out" 2>&1)
    watcher=$!
    read -r -u "$events" _  # Setting up watches.
    read -r -u "$events" _  # Watches established.
  fi
  "$bin" --headless --script "$script" --shot "$out/end.png" --audio "$out/sound.wav" --notes "$out/notes.txt" \
    --gif "$out/walk.gif" --readout "$out/walk.jsonl" >/dev/null 2>"$work/err" &
  pid=$!
  case $mode in
    0) random_ms; kill -TERM "$pid" 2>/dev/null || true ;;
    1) read -r -u "$events" _; kill -TERM "$pid" 2>/dev/null || true
       kill "$watcher" 2>/dev/null || true; exec {events}<&- ;;
    2) random_ms; kill -KILL "$pid" 2>/dev/null || true ;;
  esac
  { wait "$pid"; } 2>/dev/null || status=$?
  problem=
  old_or_whole "$out/end.png" whole_png || problem+=" --shot"
  old_or_whole "$out/sound.wav" whole_wav || problem+=" --audio"
  old_or_whole "$out/notes.txt" whole_notes || problem+=" --notes"
  old_or_whole "$out/walk.gif" whole_gif || problem+=" --gif"
  old_or_whole "$out/walk.jsonl" whole_readout || problem+=" --readout"
  case $mode in
    0 | 1) [ $status -eq 0 ] || [ $status -eq 143 ] || problem+=" status $status" ;;
    2) [ $status -eq 0 ] || [ $status -eq 137 ] || problem+=" status $status" ;;
  esac
  if [ $mode -ne 2 ] && ls "$out" | grep -q '\.partial-'; then problem+=" a temporary file left"; fi
  if [ -s "$work/err" ]; then problem+=" said: $(head -c 200 "$work/err")"; fi
  if [ -z "$problem" ]; then
    held=$((held + 1))
  else
    echo "signal-soak: run $i (way $mode) broke:$problem" >&2
    [ -z "${SOAK_KEEP:-}" ] || { cp -r "$out" "$SOAK_KEEP/run-$i"; cp "$work/err" "$SOAK_KEEP/run-$i/err"; }
  fi
done
echo "signal-soak: $held of $n held"
[ "$held" -eq "$n" ]
