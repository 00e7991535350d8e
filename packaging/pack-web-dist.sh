#!/bin/sh
# Packs a folder into a .tar.gz the same byte for byte from build to build:
# names sorted, owners and modes fixed, and with SOURCE_DATE_EPOCH set every
# date that time (gzip keeps none).
#   pack-web-dist.sh PARENT NAME ARCHIVE
set -eu
parent=$1 name=$2 archive=$3
set -- --sort=name --owner=0 --group=0 --numeric-owner --mode=u+rwX,go+rX,go-w --format=gnu
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  set -- "$@" --mtime="@$SOURCE_DATE_EPOCH"
fi
tar -C "$parent" "$@" -cf - "$name" | gzip -9n >"$archive.tmp"
mv "$archive.tmp" "$archive"
