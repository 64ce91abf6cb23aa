#!/usr/bin/env bash
# Sets up, builds and starts Quillora. Without a display it runs under a virtual one (xvfb-run).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLORA_BUILD_DIR:-$here/build}
"$here/scripts/setup.sh"
"$here/scripts/install-sample-data.sh" "$build"
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "run: no display found, starting Quillora under xvfb-run (a virtual display)"
  exec xvfb-run -a "$build/quillora" "$@"
fi
exec "$build/quillora" "$@"
