# Sourced by the set-up scripts: install_missing WHO PACKAGE... installs,
# from Debian's packages, those of PACKAGE... this machine lacks, as root or
# through sudo, telling on standard error what apt is doing meanwhile.
# Without root and without sudo it says in one line what to run, and fails.

install_missing() {
  local who=$1
  shift
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "$who: not root and no sudo: as root, run  apt-get install --no-install-recommends ${missing[*]}" >&2
      return 1
    fi
    as_root=(sudo)
  fi
  echo "$who: ${#missing[@]} packages to install: ${missing[*]}" >&2
  local log
  log=$(mktemp "${TMPDIR:-/tmp}/anglestep-apt.XXXXXX")
  echo "$who: reading Debian's package lists (apt-get update)" >&2
  if ! "${as_root[@]}" apt-get update -q >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "$who: apt-get update failed (the whole output: $log)" >&2
    return 1
  fi
  # apt's status lines (APT::Status-Fd) give the share done; a line at each
  # tenth of the download and of the unpacking, so that a slow mirror or a
  # long install never looks like a hang. The rest goes to the log.
  set -o pipefail
  if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o APT::Status-Fd=1 \
      install -y -q --no-install-recommends "${missing[@]}" 2>>"$log" |
    awk -v who="$who" -v logfile="$log" -F: '
      /^dlstatus:/ { step("downloading", $3); next }
      /^pmstatus:/ { step("installing", $3); next }
      { print >> logfile }
      function step(what, percent,  tenth) {
        tenth = int(percent / 10)
        if (what != last || tenth > shown) {
          printf "%s: %s, %d%%\n", who, what, tenth * 10 > "/dev/stderr"
          last = what; shown = tenth
        }
      }'; then
    tail -n 20 "$log" >&2
    echo "$who: apt-get install failed (the whole output: $log)" >&2
    return 1
  fi
  rm -f "$log"
  echo "$who: installed ${#missing[@]} packages" >&2
}
