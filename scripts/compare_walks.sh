#!/usr/bin/env bash
# Runs a set of walks headless through two builds and compares every output
# byte for byte: the picture, the note log, the sound, standard output and
# error, and the exit status. For changes that must not change what a run does.
#   scripts/compare_walks.sh BEFORE_DIR AFTER_DIR [STEPS]
# Each DIR holds anglestep-en and anglestep-nl. STEPS (default 200000) sets
# the length of the long walks.
set -euo pipefail
before=$1
after=$2
n=${3:-200000}
half=$((n / 2))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name|script (printf %b escapes); every case runs in both editions.
cases=(
  "dots-pi|key x\ntype \"3.1415927\\\\r.\\\\r\"\nidle $n\nkey space\nidle $half\nkey space\nidle $half\nkey x\ntype \"0\\\\r\"\n"
  "radii-pi|key x\ntype \"3.1415927\\\\r\\\\r\"\nidle $half\nkey space\nidle $half\nkey space\nidle 1000\nkey x\ntype \"0\\\\r\"\n"
  "dots-60.5-radii-90.1|key x\ntype \"60.5\\\\r.\\\\r\"\nidle 5000\nkey x\ntype \"90.1\\\\r\\\\r\"\nidle 20000\nkey space\nidle 3000\nkey left\ntype \"0\\\\r\"\n"
  "radii-minus-90|key x\ntype \"-90\\\\r\\\\r\"\nidle 50\nkey space\nidle 7\nkey enter\ntype \"0\\\\r\"\n"
  "radii-then-dots-hue|key x\ntype \"1\\\\r\\\\r\"\nidle 1234\nkey x\ntype \"7.77\\\\r.\\\\r\"\nidle 999\nkey x\ntype \"2.5\\\\r\\\\r\"\nidle 4321\nkey x\ntype \"0\\\\r\"\n"
  "fault-1e21-radii|key x\ntype \"1e21\\\\r\\\\r\"\nidle 3000\nkey space\nidle 100\nkey x\ntype \"1e21\\\\r.\\\\r\"\nidle 3000\nkey x\ntype \"0\\\\r\"\n"
  "fault-6e20-dots-first|key x\ntype \"6e20\\\\r.\\\\r\"\nidle 10\nkey x\ntype \"3\\\\r\\\\r\"\nidle 500\nkey x\ntype \"0\\\\r\"\n"
  "overflow-1.7e308|key x\ntype \"1.7e308\\\\r\\\\r\"\nidle 200\nkey x\ntype \"0\\\\r\"\n"
  "tiny-1e-310|key x\ntype \"1e-310\\\\r\\\\r\"\nidle 2000\nkey x\ntype \"1e-300\\\\r.\\\\r\"\nidle 2000\nkey x\ntype \"0\\\\r\"\n"
  "near-1e10|key x\ntype \"1e10\\\\r.\\\\r\"\nidle 1\nkey x\ntype \"3.1415927\\\\r.\\\\r\"\nidle $half\nkey x\ntype \"3.1415927\\\\r\\\\r\"\nidle 20000\nkey x\ntype \"0\\\\r\"\n"
  "ends-inside-walk|key x\ntype \"3.1415927\\\\r\\\\r\"\nidle 30000\n"
  "break-inside-walk|key x\ntype \"0.001\\\\r.\\\\r\"\nidle 30000\nkey ctrl+break\nidle 10\n"
)

status=0
total=0
for c in "${cases[@]}"; do
  name=${c%%|*}
  script=${c#*|}
  printf '%b' "$script" >"$work/$name.keys"
  for ed in en nl; do
    for side in before after; do
      dir=$before
      [ $side = after ] && dir=$after
      o="$work/$name-$ed-$side"
      set +e
      "$dir/anglestep-$ed" --headless --script "$work/$name.keys" --shot "$o.png" \
        --notes "$o.notes" --audio "$o.wav" >"$o.out" 2>"$o.err"
      echo $? >"$o.status"
      set -e
    done
    same=yes
    for f in png notes wav out err status; do
      cmp -s "$work/$name-$ed-before.$f" "$work/$name-$ed-after.$f" || { same="no ($f differs)"; status=1; }
    done
    total=$((total + 1))
    printf '%-26s %s  %s\n' "$name" "$ed" "$same"
  done
done
echo "$total runs compared"
exit $status
