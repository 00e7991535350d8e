#!/bin/sh
# Writes a gzipped man page from a program's own --help and --version, so the
# two never disagree.
#   make-man.sh PROGRAM INCLUDE.h2m RELEASE-DATE OUT.1.gz [LANGUAGE]
# With a LANGUAGE, LANGUAGE-help.sed first maps that language's headings in
# --help ("Usage:", "Options:") onto the words help2man looks for, and
# LANGUAGE-man.sed then gives the page that language's section names: help2man
# has no translation of its own for every language.
set -eu
program=$1 include=$2 date=$3 out=$4 language=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$out.d
rm -rf "$work"
mkdir -p "$work"
source=$program
if [ -n "$language" ]; then
  source=$work/$(basename "$program")
  printf '#!/bin/sh\n"%s" "$@" | sed -f "%s"\n' "$program" "$here/$language-help.sed" >"$source"
  chmod +x "$source"
fi
SOURCE_DATE_EPOCH=$(date -u -d "$date" +%s) LC_ALL=C.UTF-8 \
  help2man --locale=C.UTF-8 --no-info --no-discard-stderr --include="$include" --output="$work/page.1" "$source"
if [ -n "$language" ]; then
  sed -i -f "$here/$language-man.sed" "$work/page.1"
fi
gzip -9n <"$work/page.1" >"$out.tmp"
mv "$out.tmp" "$out"
rm -rf "$work"
