#!/usr/bin/env bash
# Installs what this machine lacks of
#   (no option)  what the web edition's build needs: Debian's emscripten,
#                binaryen and esbuild (no npm package: make web and make
#                web-dist need no package registry but Debian's);
#   --tests      that, and what its tests use: chromium and the tests' npm
#                packages as locked in web/package-lock.json.
# Safe to run again: it installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/install-packages.sh

packages=(make cmake g++ console-data emscripten binaryen esbuild)
# Debian's Node.js only where none is installed (emscripten needs one too).
command -v node >/dev/null 2>&1 || packages+=(nodejs)
tests=false
case ${1:-} in
  "") ;;
  --tests)
    tests=true
    packages+=(chromium)
    command -v npm >/dev/null 2>&1 || packages+=(npm)
    ;;
  *)
    echo "usage: bash scripts/setup-web.sh [--tests]" >&2
    exit 2
    ;;
esac
install_missing setup-web "${packages[@]}"

# playwright-core drives the system's chromium; it downloads no browser.
if $tests && { [ ! -f web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; }; then
  echo "setup-web: npm ci in web/" >&2
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi
