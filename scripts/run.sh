#!/usr/bin/env bash
# Sets up, builds and starts Quillora. Without a display it runs on a virtual one (Xvfb) of its
# own, which ends with the program.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLORA_BUILD_DIR:-$here/build}
"$here/scripts/setup.sh"
"$here/scripts/install-sample-data.sh" "$build"
if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  exec "$build/quillora" "$@"
fi

# Xvfb picks a free display number itself (-displayfd) and reports it once it accepts clients, so
# nothing waits on a signal that may come before anyone listens for it (as xvfb-run does). Only
# clients holding this run's cookie may connect.
echo "run: no display found, starting Quillora on a virtual display (Xvfb)"
private=$(mktemp -d "${TMPDIR:-/tmp}/quillora-display.XXXXXX")
xvfb=
trap 'if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; fi; rm -rf "$private"' EXIT
export XAUTHORITY=$private/Xauthority
cookie=$(mcookie)
touch "$private/server-auth" "$XAUTHORITY"
xauth -q -f "$private/server-auth" add :0 . "$cookie"
Xvfb -displayfd 3 -auth "$private/server-auth" -nolisten tcp -noreset -screen 0 1280x1024x24 \
  3>"$private/number" 2>"$private/log" &
xvfb=$!
for _ in $(seq 1 600); do
  [[ -s $private/number ]] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
display=$(head -n1 "$private/number" 2>/dev/null || true)
if [[ -z $display ]]; then
  echo "run: the virtual display did not start:" >&2
  cat "$private/log" >&2
  exit 1
fi
xauth -q -f "$XAUTHORITY" add ":$display" . "$cookie"
status=0
DISPLAY=:$display "$build/quillora" "$@" || status=$?
exit "$status"
