#!/usr/bin/env bash
# Renders the README's pictures through the headless mode and the key script.
set -euo pipefail
build=${1:-build}
out=${2:-docs}
mkdir -p "$out"

run() {  # edition, picture, script
  printf '%b' "$3" | "$build/anglestep-$1" --headless --script - --shot "$out/$2.png"
}

run en title-en ''
run nl title-nl ''
run en dots-60.5 'key x\ntype "60.5\\r.\\r"\nidle 720\n'
run en radii-pi 'key x\ntype "3.1415927\\r\\r"\nidle 800\n'
run en half-erased 'key x\ntype "3.1415927\\r\\r"\nidle 1500\nkey space\nidle 700\n'
run nl radii-90.1 'key x\ntype "90.1\\r\\r"\nidle 3600\n'
# The animated walk: 60.5 with dots, 720 steps, then half of it erased.
printf '%b' 'key x\ntype "60.5\\r.\\r"\nidle 720\nkey space\nidle 360\n' |
  "$build/anglestep-en" --headless --speed 200 --script - --gif "$out/walk-60.5.gif"
echo "pictures written to $out/"
