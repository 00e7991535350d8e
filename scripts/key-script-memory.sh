#!/usr/bin/env bash
# Peak memory of a headless run that reads large key scripts: 32 MB and
# 64 MB of one-look idles (the largest script accepted), and one type line
# of 60 million characters, each from a file and from standard input. The
# script's first step ends the run, so that what is measured is the script
# held whole, not the time its steps take.
#   bash scripts/key-script-memory.sh BIN_DIR [BIN_DIR ...]
# Prints one line per case and binary folder: the script's size and the
# run's peak resident memory, and their ratio.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_idles() {  # FILE BYTES
  local line="idle 1"
  { echo "key ctrl+break"
    { yes "$line" || true; } | head -c $(( $2 - 15 )) | head -n -1; } > "$1"
}
make_idles "$work/idle-32.txt" $(( 32 << 20 ))
make_idles "$work/idle-64.txt" $(( 64 << 20 ))
{ echo "key ctrl+break"; printf 'type "'; head -c 60000000 /dev/zero | tr '\0' '7'; printf '"\n'; } > "$work/type-60M.txt"

peak_kb() {  # BIN SCRIPT FROM_STDIN
  local out="$work/time.txt"
  if [ "$3" = stdin ]; then
    /usr/bin/time -f '%M' -o "$out" "$1" --headless --script - < "$2" > /dev/null 2>&1 || true
  else
    /usr/bin/time -f '%M' -o "$out" "$1" --headless --script "$2" > /dev/null 2>&1 || true
  fi
  tail -n 1 "$out"
}

printf '%-12s %-6s %-40s %10s %10s %6s\n' script from binary "size MB" "peak MB" ratio
for dir in "$@"; do
  bin=$(realpath "$dir")/anglestep-en
  for script in idle-32 idle-64 type-60M; do
    for from in file stdin; do
      size=$(stat -c %s "$work/$script.txt")
      kb=$(peak_kb "$bin" "$work/$script.txt" "$from")
      awk -v s="$script" -v f="$from" -v b="$dir" -v size="$size" -v kb="$kb" 'BEGIN {
        printf "%-12s %-6s %-40s %10.1f %10.1f %6.2f\n", s, f, b, size / 1048576, kb / 1024, kb * 1024 / size }'
    done
  done
done
