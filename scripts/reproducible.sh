#!/usr/bin/env bash
# Two builds of the committed tree from two clean clones in different
# folders, with SOURCE_DATE_EPOCH set (the last commit's date, unless given):
# the Debian package and the web archive must be the same byte for byte.
#   scripts/reproducible.sh [JOBS]
# (after bash scripts/setup.sh --tests and bash scripts/setup-web.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-4}
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export DEBFULLNAME=${DEBFULLNAME:-anglestep CI} DEBEMAIL=${DEBEMAIL:-ci@anglestep.invalid}
work=$(mktemp -d "${TMPDIR:-/tmp}/anglestep-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
repo=$(pwd)
for n in first second-build; do
  src=$work/$n/anglestep
  git clone -q --no-hardlinks "$repo" "$src"
  echo "reproducible: building in $src" >&2
  cmake -S "$src" -B "$src/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DANGLESTEP_TESTS=OFF -DANGLESTEP_BENCH=OFF \
        "-DANGLESTEP_MAINTAINER=$DEBFULLNAME <$DEBEMAIL>" >/dev/null
  cmake --build "$src/build" -j"$jobs" >/dev/null
  (cd "$src/build" && cpack -G DEB >/dev/null 2>&1)
  NODE_PATH=/usr/share/nodejs emcmake cmake -S "$src/web" -B "$src/build-web" -DCMAKE_BUILD_TYPE=Release >/dev/null
  NODE_PATH=/usr/share/nodejs cmake --build "$src/build-web" -j"$jobs" --target web-dist >/dev/null
done
status=0
for f in build/anglestep_*.deb build-web/anglestep-web-*.tar.gz; do
  a=$(echo "$work"/first/anglestep/$f) b=$(echo "$work"/second-build/anglestep/$f)
  [ -f "$a" ] && [ -f "$b" ] || { echo "reproducible: $f was not made" >&2; status=1; continue; }
  if cmp -s "$a" "$b"; then
    echo "reproducible: $(basename "$a") the same in both ($(stat -c %s "$a") bytes)"
  else
    echo "reproducible: $(basename "$a") differs between the two builds" >&2
    status=1
  fi
done
exit $status
