#!/usr/bin/env bash
# The README's two commands as a newcomer runs them: a fresh Debian 12 root
# (debootstrap, minimal), the committed tree cloned into it, then
#   bash scripts/setup.sh && make run ARGS=--version    (no desktop here)
#   bash scripts/setup.sh --tests && make test
# each timed. Run as root, after bash scripts/setup.sh --tests (debootstrap).
#   scripts/fresh-root.sh [FOLDER]
# The mounts the root needs live in a mount namespace of their own, so that
# they go with the run whatever happens; the folder is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "fresh-root: run as root (it makes a chroot)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "fresh-root: debootstrap is missing (bash scripts/setup.sh --tests)" >&2; exit 2; }
root=${1:-$(mktemp -d "${TMPDIR:-/tmp}/anglestep-fresh-root.XXXXXX")}
mkdir -p "$root"
cleanup() {
  # Never remove a folder something is still mounted in.
  if awk -v root="$root" 'index($2, root) == 1 { found = 1 } END { exit !found }' /proc/self/mounts; then
    echo "fresh-root: $root still has mounts; left as it is" >&2
  else
    rm -rf "$root"
  fi
}
trap cleanup EXIT

t0=$(date +%s)
debootstrap --variant=minbase bookworm "$root" >"$root.debootstrap.log" 2>&1 ||
  { tail -n 20 "$root.debootstrap.log" >&2; exit 1; }
rm -f "$root.debootstrap.log"
echo "fresh-root: debootstrap $(( $(date +%s) - t0 )) s"
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone -q --no-hardlinks "$(pwd)" "$root/home/anglestep"

status=0
while IFS= read -r command; do
  t0=$(date +%s)
  if unshare --mount --propagation private bash -c '
      root=$1 command=$2
      mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" && mount -t sysfs sys "$root/sys" &&
      chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        ${JOBS:+JOBS=$JOBS} bash -c "cd /home/anglestep && $command"' - "$root" "$command" </dev/null >"$root.log" 2>&1; then
    echo "fresh-root: $(( $(date +%s) - t0 )) s: $command"
    grep -E 'tests passed|tests failed' "$root.log" || true
    grep -q 'Skipped' "$root.log" && echo "fresh-root: skipped: $(grep -c '\*\*\*Skipped' "$root.log")"
  else
    tail -n 40 "$root.log" >&2
    echo "fresh-root: failed after $(( $(date +%s) - t0 )) s: $command" >&2
    status=1
    break
  fi
done <<'COMMANDS'
bash scripts/setup.sh && make run ARGS=--version
bash scripts/setup.sh --tests && make test
COMMANDS
rm -f "$root.log"
exit $status
