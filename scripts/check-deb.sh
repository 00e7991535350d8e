#!/usr/bin/env bash
# lintian's word on the package `make deb` made: every tag is shown, and an
# error fails.
set -euo pipefail
build=${1:-build}
shopt -s nullglob
debs=("$build"/anglestep_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "check-deb: expected one package in $build, found ${#debs[@]}" >&2; exit 1; }
echo "deb: ${debs[0]} ($(stat -c %s "${debs[0]}") bytes)"
# lintian warns when run as root, as CI does; its checks are the same.
TMPDIR=$(realpath "$build") lintian --display-info --fail-on error "${debs[0]}" 2> >(grep -v 'running with root privileges' >&2)
echo "deb: lintian found no errors"
