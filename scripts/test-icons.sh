#!/usr/bin/env bash
# Installs open icon sets from the npm registry as test data (icons we did not draw), once.
# Usage: scripts/test-icons.sh [folder]   (default: build/test-icons)
# Tests find them under $QUILLORA_BINARY_DIR/test-icons/node_modules/.
# Where every tool and data set is required (CI set, or QUILLORA_REQUIRE_TOOLS=1 as the README's
# test command sets it), sets that cannot be installed fail this script; elsewhere the icon-set
# tests are skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dest=$(realpath -m -- "${1:-$here/build/test-icons}")
sets=(bootstrap-icons@1.13.2 @mdi/svg@7.4.47 @tabler/icons@3.56.0)
source "$here/tests/support/tools-required.sh"
missing() {
  if tools_required; then
    echo "test-icons: $1; the icon-set tests need them" >&2
    exit 1
  fi
  echo "test-icons: $1; icon-set tests will be skipped"
  exit 0
}
mkdir -p "$dest"
if [[ -f $dest/.complete ]]; then exit 0; fi
command -v npm >/dev/null 2>&1 || missing "npm is missing"
for _ in 1 2; do
  if (cd "$dest" && npm install --no-audit --no-fund --silent --prefix . "${sets[@]}" >"$dest/npm.log" 2>&1); then
    touch "$dest/.complete"
    exit 0
  fi
done
tail -n 5 "$dest/npm.log" >&2
missing "could not install the icon sets from the npm registry (log: $dest/npm.log)"
