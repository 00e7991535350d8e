#!/usr/bin/env bash
# lintian's and hardening-check's word on the package `make deb` made: every
# lintian tag is shown, and an error fails; every program must be hardened
# (but for the control-flow note, which Debian 12's own start files lack).
set -euo pipefail
build=${1:-build}
shopt -s nullglob
debs=("$build"/anglestep_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "check-deb: expected one package in $build, found ${#debs[@]}" >&2; exit 1; }
echo "deb: ${debs[0]} ($(stat -c %s "${debs[0]}") bytes)"
# lintian warns when run as root, as CI does; its checks are the same.
TMPDIR=$(realpath "$build") lintian --display-info --fail-on error "${debs[0]}" 2> >(grep -v 'running with root privileges' >&2)
echo "deb: lintian found no errors"
work=$(mktemp -d "$(realpath "$build")/check-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "${debs[0]}" "$work"
hardening-check --nocfprotection "$work"/usr/bin/* || { echo "check-deb: a program is not hardened" >&2; exit 1; }
echo "deb: every program hardened"
