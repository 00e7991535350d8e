#!/usr/bin/env bash
# Runs the same headless cases with the binaries of two folders (each holding
# anglestep-en and anglestep-nl) and compares everything they leave byte for
# byte: picture, sound, note log, readout, standard output and error, exit
# status.
#   bash scripts/compare-headless.sh BEFORE_DIR AFTER_DIR
# Prints one line per case and the totals; exits 1 when anything differs.
set -euo pipefail
before=$(realpath "$1")
after=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name, edition, extra options, key script
cases=(
  "title-en|en||"
  "title-nl|nl||"
  "dots-60.5|en||key x\ntype \"60.5\\\\r.\\\\r\"\nidle 720\n"
  "radii-pi|en||key x\ntype \"3.1415927\\\\r\\\\r\"\nidle 800\n"
  "half-erased|en||key x\ntype \"3.1415927\\\\r\\\\r\"\nidle 1500\nkey space\nidle 700\n"
  "radii-90.1|nl||key x\ntype \"90.1\\\\r\\\\r\"\nidle 3600\n"
  "two-walks-en|en||key x\ntype \"31.62278\\\\r.\\\\r\"\nidle 500\nkey q\ntype \"45\\\\r\\\\r\"\nidle 100\nkey q\ntype \"0\\\\r\"\n"
  "two-walks-nl|nl||key x\ntype \"31.62278\\\\r.\\\\r\"\nidle 500\nkey q\ntype \"45\\\\r\\\\r\"\nidle 100\nkey q\ntype \"0\\\\r\"\n"
  "ends-with-0-en|en|--speed 500 --clock 23:59:58|wait 3\nkey x\ntype \"0\\\\r\"\n"
  "break-in-walk-nl|nl|--speed max|key x\ntype \"7\\\\r\\\\r\"\nidle 100000\nkey ctrl+break\n"
  "huge-angle-en|en||key x\ntype \"1e30\\\\r\\\\r\"\nidle 50\n"
  "raw-speaker-nl|nl|--speaker raw|wait 4\nkey x\ntype \"12.5\\\\r.\\\\r\"\nidle 300\nkey x\ntype \"0\\\\r\"\n"
  "bad-script-en|en||bogus step\n"
  # Long walks in both editions: erasing, hue carried over, the arithmetic
  # fault at huge angles, an overflowing sum, tiny steps, angles near 1e10,
  # ends inside a walk.
  "walk-dots-pi-en|en||key x\ntype \"3.1415927\\\\r.\\\\r\"\nidle 200000\nkey space\nidle 100000\nkey space\nidle 100000\nkey x\ntype \"0\\\\r\"\n"
  "walk-dots-pi-nl|nl||key x\ntype \"3.1415927\\\\r.\\\\r\"\nidle 200000\nkey space\nidle 100000\nkey space\nidle 100000\nkey x\ntype \"0\\\\r\"\n"
  "walk-radii-pi-en|en||key x\ntype \"3.1415927\\\\r\\\\r\"\nidle 100000\nkey space\nidle 100000\nkey space\nidle 1000\nkey x\ntype \"0\\\\r\"\n"
  "walk-radii-pi-nl|nl||key x\ntype \"3.1415927\\\\r\\\\r\"\nidle 100000\nkey space\nidle 100000\nkey space\nidle 1000\nkey x\ntype \"0\\\\r\"\n"
  "walk-dots-60.5-radii-90.1-en|en||key x\ntype \"60.5\\\\r.\\\\r\"\nidle 5000\nkey x\ntype \"90.1\\\\r\\\\r\"\nidle 20000\nkey space\nidle 3000\nkey left\ntype \"0\\\\r\"\n"
  "walk-dots-60.5-radii-90.1-nl|nl||key x\ntype \"60.5\\\\r.\\\\r\"\nidle 5000\nkey x\ntype \"90.1\\\\r\\\\r\"\nidle 20000\nkey space\nidle 3000\nkey left\ntype \"0\\\\r\"\n"
  "walk-radii-minus-90-en|en||key x\ntype \"-90\\\\r\\\\r\"\nidle 50\nkey space\nidle 7\nkey enter\ntype \"0\\\\r\"\n"
  "walk-radii-minus-90-nl|nl||key x\ntype \"-90\\\\r\\\\r\"\nidle 50\nkey space\nidle 7\nkey enter\ntype \"0\\\\r\"\n"
  "walk-radii-then-dots-hue-en|en||key x\ntype \"1\\\\r\\\\r\"\nidle 1234\nkey x\ntype \"7.77\\\\r.\\\\r\"\nidle 999\nkey x\ntype \"2.5\\\\r\\\\r\"\nidle 4321\nkey x\ntype \"0\\\\r\"\n"
  "walk-radii-then-dots-hue-nl|nl||key x\ntype \"1\\\\r\\\\r\"\nidle 1234\nkey x\ntype \"7.77\\\\r.\\\\r\"\nidle 999\nkey x\ntype \"2.5\\\\r\\\\r\"\nidle 4321\nkey x\ntype \"0\\\\r\"\n"
  "walk-fault-1e21-radii-en|en||key x\ntype \"1e21\\\\r\\\\r\"\nidle 3000\nkey space\nidle 100\nkey x\ntype \"1e21\\\\r.\\\\r\"\nidle 3000\nkey x\ntype \"0\\\\r\"\n"
  "walk-fault-1e21-radii-nl|nl||key x\ntype \"1e21\\\\r\\\\r\"\nidle 3000\nkey space\nidle 100\nkey x\ntype \"1e21\\\\r.\\\\r\"\nidle 3000\nkey x\ntype \"0\\\\r\"\n"
  "walk-fault-6e20-dots-first-en|en||key x\ntype \"6e20\\\\r.\\\\r\"\nidle 10\nkey x\ntype \"3\\\\r\\\\r\"\nidle 500\nkey x\ntype \"0\\\\r\"\n"
  "walk-fault-6e20-dots-first-nl|nl||key x\ntype \"6e20\\\\r.\\\\r\"\nidle 10\nkey x\ntype \"3\\\\r\\\\r\"\nidle 500\nkey x\ntype \"0\\\\r\"\n"
  "walk-overflow-1.7e308-en|en||key x\ntype \"1.7e308\\\\r\\\\r\"\nidle 200\nkey x\ntype \"0\\\\r\"\n"
  "walk-overflow-1.7e308-nl|nl||key x\ntype \"1.7e308\\\\r\\\\r\"\nidle 200\nkey x\ntype \"0\\\\r\"\n"
  "walk-tiny-1e-310-en|en||key x\ntype \"1e-310\\\\r\\\\r\"\nidle 2000\nkey x\ntype \"1e-300\\\\r.\\\\r\"\nidle 2000\nkey x\ntype \"0\\\\r\"\n"
  "walk-tiny-1e-310-nl|nl||key x\ntype \"1e-310\\\\r\\\\r\"\nidle 2000\nkey x\ntype \"1e-300\\\\r.\\\\r\"\nidle 2000\nkey x\ntype \"0\\\\r\"\n"
  "walk-near-1e10-en|en||key x\ntype \"1e10\\\\r.\\\\r\"\nidle 1\nkey x\ntype \"3.1415927\\\\r.\\\\r\"\nidle 100000\nkey x\ntype \"3.1415927\\\\r\\\\r\"\nidle 20000\nkey x\ntype \"0\\\\r\"\n"
  "walk-near-1e10-nl|nl||key x\ntype \"1e10\\\\r.\\\\r\"\nidle 1\nkey x\ntype \"3.1415927\\\\r.\\\\r\"\nidle 100000\nkey x\ntype \"3.1415927\\\\r\\\\r\"\nidle 20000\nkey x\ntype \"0\\\\r\"\n"
  "walk-ends-inside-walk-en|en||key x\ntype \"3.1415927\\\\r\\\\r\"\nidle 30000\n"
  "walk-ends-inside-walk-nl|nl||key x\ntype \"3.1415927\\\\r\\\\r\"\nidle 30000\n"
  "walk-break-inside-walk-en|en||key x\ntype \"0.001\\\\r.\\\\r\"\nidle 30000\nkey ctrl+break\nidle 10\n"
  "walk-break-inside-walk-nl|nl||key x\ntype \"0.001\\\\r.\\\\r\"\nidle 30000\nkey ctrl+break\nidle 10\n"
)

# The readout of a broad set of answers in both editions: each walked as
# dots, then as radii for longer, in one run. Hex, octal and binary forms,
# exponents, 18 significant digits, beyond what the reader stores,
# negatives, tiny values, a closing figure and the golden angle.
readout_answers=(
  "60.5" "3.1415927" "-3.1415927" "137.50776405003785" "222.4922359499621" "123456789012345678"
  "0.123456789012345678" "359.999999999999999" "&H1F" "&HFFFFFFFFFFFFFFFF" "&O777" "&B1011" "1e400" "1e5000"
  "-1e5000" "1e-400" "1.7e308" "1e-310" "4.9e-324" "-0.001" "1e-9" "1e21" "6e20" "-90" "1.5D3" "12,5" "45"
)
for edition in en nl; do
  for answer in "${readout_answers[@]}"; do
    cases+=("readout-$answer-$edition|$edition|--readout readout.jsonl|key x\ntype \"$answer\\\\r.\\\\r\"\nidle 2000\nkey x\ntype \"$answer\\\\r\\\\r\"\nidle 30000\nkey x\ntype \"0\\\\r\"\n")
  done
  # A long walk, and one the program's end leaves open.
  cases+=("readout-long-$edition|$edition|--readout readout.jsonl|key x\ntype \"3.1415927\\\\r.\\\\r\"\nidle 1000000\nkey space\nidle 100\nkey x\ntype \"3.1415927\\\\r\\\\r\"\nidle 200000\n")
done

run_case() {  # folder, out folder, edition, options, script
  local bin=$1 out=$2 edition=$3 opts=$4 script=$5
  mkdir -p "$out"
  local status=0
  # shellcheck disable=SC2086
  printf '%b' "$script" | (cd "$out" && "$bin/anglestep-$edition" --headless --script - $opts \
    --shot shot.png --audio sound.wav --notes notes.log >stdout.txt 2>stderr.txt) || status=$?
  echo "$status" >"$out/status"
}

same=0 differ=0 files=0 bytes=0
for c in "${cases[@]}"; do
  IFS='|' read -r name edition opts script <<<"$c"
  run_case "$before" "$work/before/$name" "$edition" "$opts" "$script"
  run_case "$after" "$work/after/$name" "$edition" "$opts" "$script"
  verdict=same
  for f in shot.png sound.wav notes.log readout.jsonl stdout.txt stderr.txt status; do
    a="$work/before/$name/$f" b="$work/after/$name/$f"
    if [[ -e $a || -e $b ]]; then
      files=$((files + 1))
      [[ -e $a ]] && bytes=$((bytes + $(stat -c %s "$a")))
      if ! cmp -s "$a" "$b"; then verdict="differs in $f"; fi
    fi
  done
  if [[ $verdict == same ]]; then same=$((same + 1)); else differ=$((differ + 1)); fi
  printf '%-18s %s (status %s)\n' "$name" "$verdict" "$(cat "$work/before/$name/status")"
done
echo "$((same + differ)) cases, $files files, $bytes bytes compared: $same identical, $differ differ"
[[ $differ -eq 0 ]]
