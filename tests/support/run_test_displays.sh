#!/usr/bin/env bash
# The test launcher's virtual displays (run-test.sh display): a test reaches the display made for
# it and keeps it while other clients come and go.
#   1. A client still connecting when the last other client of its display leaves keeps its
#      connection (an X server that resets then would drop it, and a program starting while a
#      window search ends would lose its display).
#   2. With X servers of others on the lowest free numbers, one open to every local client and one
#      in a private mount namespace with a /tmp of its own (only its abstract socket is seen here),
#      a GTK client started a few dozen times under the launcher, while short clients come and go
#      as the tests' window searches do, reaches each time the screen it asked for.
# Usage: run_test_displays.sh RUN_TEST PROBE
set -u
runner=$1 probe=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/quillora-displays.XXXXXX")
others=()
cleanup() {
  local p
  for p in "${others[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${others[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "run-test displays: $*"; exit 1; }

# 1. A connection held open, unannounced, across another client's visit.
"$runner" display "$probe" --held >"$work/held" 2>&1 || fail "$(cat "$work/held")"
echo "a client still connecting: $(head -n1 "$work/held")"

# 2. Servers in the way, each on the lowest free number at its start.
wait_number() {
  local end=$((SECONDS + 60))
  while ((SECONDS < end)); do [[ -s $1 ]] && { head -n1 "$1"; return; }; sleep 0.05; done
  fail "an X server in the way did not start within 60 s"
}
Xvfb -displayfd 3 -nolisten tcp -ac -screen 0 640x480x24 3>"$work/open" 2>/dev/null &
others+=($!)
echo "in the way: an X server open to every local client on :$(wait_number "$work/open")"
# A private mount namespace needs the right to make one: root's, or a user namespace of one's own
# (refused in a chroot, and where the system turns them off). That is the machine's, not a tool
# the set-up could install, so without it this server is left out, saying so, even in CI.
namespace=()
if unshare -m true 2>/dev/null; then namespace=(unshare -m)
elif unshare -r -m true 2>/dev/null; then namespace=(unshare -r -m)
fi
if ((${#namespace[@]})); then
  "${namespace[@]}" --propagation private sh -c 'mount -t tmpfs tmpfs /tmp && exec Xvfb -displayfd 3 -nolisten tcp -screen 0 640x480x24' \
    3>"$work/hidden" 2>/dev/null &
  others+=($!)
  echo "in the way: an X server in a private mount namespace on :$(wait_number "$work/hidden")"
else
  echo "left out: the X server in a private mount namespace (no mount namespace can be made here)"
fi

# One launch: a GTK client asks for a screen size of its own while short clients come and go. Each
# has a bound of its own (a few seconds on an idle machine), so a hung launch is named.
launch() {
  local size=$1 out=$work/run.$1 status
  QUILLORA_TEST_SCREEN=$size timeout 600 "$runner" display bash -c '
    "$1" >"$HOME/probe.out" 2>&1 & probe=$!
    while kill -0 "$probe" 2>/dev/null; do xdpyinfo >/dev/null 2>&1; sleep 0.05; done
    wait "$probe"; status=$?
    cat "$HOME/probe.out"
    exit "$status"' launch "$probe" >"$out" 2>&1
  status=$?
  ((status == 124)) && echo "the launch asking for $size did not end within 600 s" >>"$out"
  grep -qx "screen $size" "$out" || { echo "asked for $size:"; cat "$out"; }
}
runs=24 parallel=8
for ((i = 0; i < runs; i += parallel)); do
  launches=()
  for ((j = i; j < i + parallel && j < runs; j++)); do
    launch "$((800 + j))x$((600 + j))" >"$work/bad.$j" &
    launches+=($!)
  done
  wait "${launches[@]}"
done
bad=$(cat "$work"/bad.* | grep -c '^asked for')
cat "$work"/bad.*
((bad == 0)) || fail "$bad of $runs launches did not reach their own display"
echo "$runs launches each reached their own display"
