#!/usr/bin/env bash
# Proves the README's two commands on a minimal Debian 12: makes a minimal root (mmdebstrap,
# variant minbase, from Debian's packages), puts a clean clone of this tree's current commit in it
# and runs there, as root and with CI=true:
#   1. bash scripts/test.sh
#   2. QUILLORA_REPORT_FIRST_IDLE=1 bash scripts/run.sh   (must print "first-idle" and end with 0)
# Each command runs in a private mount and process namespace (its own /proc, /dev, /sys and a
# tmpfs /tmp), so nothing it starts outlives it and no mount is left behind, and under a time limit.
# Usage (as root): tools/minimal-root-check.sh [WORK_FOLDER]
#   WORK_FOLDER  where the root is made (default: a new folder below /var/tmp); the root is removed
#                at the end unless QUILLORA_KEEP_ROOT=1, the commands' logs stay beside it.
#   QUILLORA_ROOT_TIMEOUT  seconds each command may take (default 5400, CI's limit).
#   QUILLORA_ROOT_MIRROR   Debian mirror (default http://deb.debian.org/debian).
#   QUILLORA_APT_LOCK_TIMEOUT  seconds to wait for another package installation on this machine to
#                          release the package lock (default 600).
# Exit status: 0 when both commands passed; otherwise the first failing step's status.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
limit=${QUILLORA_ROOT_TIMEOUT:-5400}
mirror=${QUILLORA_ROOT_MIRROR:-http://deb.debian.org/debian}
security=${mirror%/debian}/debian-security

say() { printf '%s minimal-root: %s\n' "$(date +%T)" "$*"; }
[[ $(id -u) == 0 ]] || { echo "minimal-root: run as root (mmdebstrap and chroot need it)" >&2; exit 2; }
if ! command -v mmdebstrap >/dev/null; then
  say "installing mmdebstrap"
  # Another package installation on this machine (an automatic update, another session) holds the
  # package lock for a while: wait for it, within a bound, instead of failing at once.
  lock_wait=(-o "DPkg::Lock::Timeout=${QUILLORA_APT_LOCK_TIMEOUT:-600}")
  apt-get "${lock_wait[@]}" update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get "${lock_wait[@]}" install -y -qq mmdebstrap >/dev/null
fi

work=${1:-}
[[ -n $work ]] || work=$(mktemp -d /var/tmp/quillora-minimal-root.XXXXXX)
mkdir -p "$work"
root=$work/root
cleanup() {
  if [[ ${QUILLORA_KEEP_ROOT:-0} == 1 ]]; then say "kept $root"; return; fi
  # Mounts live in the commands' own namespaces; refuse to delete anything still mounted anyway.
  if grep -q " $root/" /proc/self/mounts; then say "mounts remain below $root; not removed"; return; fi
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

start=$SECONDS
say "making a minimal Debian 12 root in $root"
timeout 1800 mmdebstrap --quiet --mode=root --variant=minbase bookworm "$root" \
  "deb $mirror bookworm main" "deb $mirror bookworm-updates main" "deb $security bookworm-security main"
say "root made in $((SECONDS - start)) s; packages: $(chroot "$root" dpkg-query -W | wc -l)"

commit=$(git -C "$here" rev-parse HEAD)
git clone --quiet --no-local "$here" "$root/root/quillora"
git -C "$root/root/quillora" checkout --quiet --detach "$commit"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# A machine whose network passes through a proxy of its own trusts that proxy's certificate
# authority locally; the root gets the same local authorities (the ca-certificates package that
# the set-up installs adds them to the system's list), and the registry client is told to use
# that list, as this machine's is. A machine without local authorities changes nothing here.
node_ca=()
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp -L /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  node_ca=(NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt)
  say "local certificate authorities of this machine: $(ls /usr/local/share/ca-certificates | tr '\n' ' ')"
fi
say "clean clone of $commit in /root/quillora"

# Runs a command inside the root: own mount and PID namespaces, so every process it leaves is
# ended with it and its mounts go with the namespace.
in_root() {
  local script=$1
  timeout --kill-after=30 "$limit" unshare --mount --pid --fork --propagation private \
    env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 CI=true TERM=dumb "${node_ca[@]}" \
    bash -c '
      set -e
      root=$1; shift
      mount -t proc proc "$root/proc"
      mount -t sysfs sysfs "$root/sys"
      mount --rbind /dev "$root/dev"
      mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
      exec chroot "$root" bash -c "cd /root/quillora && $1"
    ' in-root "$root" "$script"
}

step() {
  local name=$1 script=$2 log=$work/$1.log t0=$SECONDS status=0
  say "$name: $script"
  in_root "$script" >"$log" 2>&1 || status=$?
  say "$name: exit $status after $((SECONDS - t0)) s (log: $log)"
  tail -n 25 "$log"
  ((status == 0)) || exit "$status"
}

step test 'bash scripts/test.sh'
step run 'QUILLORA_REPORT_FIRST_IDLE=1 bash scripts/run.sh'
grep -q 'first-idle' "$work/run.log" || { say "run: the program did not report its first idle time"; exit 1; }
say "both README commands passed in $((SECONDS - start)) s"
