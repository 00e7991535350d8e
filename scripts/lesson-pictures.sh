#!/usr/bin/env bash
# Renders the last picture of each shipped lesson, both editions, through
# the headless mode: the expected pictures of the lessons' test.
#   bash scripts/lesson-pictures.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build}
out=${2:-tests/golden/lessons}
mkdir -p "$out"
for edition in en nl; do
  "$build/anglestep-$edition" --lessons | while read -r name _; do
    "$build/anglestep-$edition" --headless --quiet --lesson "$name" --shot "$out/$name-$edition.png"
  done
done
echo "lesson pictures written to $out/"
