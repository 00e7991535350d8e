#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the tests and the program
# need and this machine lacks. Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  make cmake g++ pkg-config
  libsdl2-dev console-data libpng-dev libgif-dev
  libgtest-dev libbenchmark-dev nlohmann-json3-dev
  xvfb xauth x11-apps xdotool openbox libxdamage1
  sox clang libclang-rt-14-dev time
  help2man man-db file desktop-file-utils appstream dpkg-dev lintian
  inotify-tools
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
