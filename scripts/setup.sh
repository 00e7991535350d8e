#!/usr/bin/env bash
# Installs, from Debian's packages, what this machine lacks of
#   (no option)  what the build and the programs need: enough for make run;
#   --tests      that, and everything the tests, the package checks, the
#                sanitizer and fuzz builds and the benchmarks use.
# Safe to run again: it installs only what is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/install-packages.sh"

packages=(
  make cmake g++ pkg-config
  libsdl2-dev console-data libpng-dev libgif-dev
  help2man
)
case ${1:-} in
  "") ;;
  --tests)
    packages+=(
      libgtest-dev libbenchmark-dev nlohmann-json3-dev
      xvfb xauth x11-apps x11-utils xdotool openbox libxdamage1
      sox clang libclang-rt-14-dev time inotify-tools git debootstrap
      man-db file desktop-file-utils appstream dpkg-dev lintian devscripts
    )
    ;;
  *)
    echo "usage: bash scripts/setup.sh [--tests]" >&2
    exit 2
    ;;
esac
install_missing setup "${packages[@]}"
