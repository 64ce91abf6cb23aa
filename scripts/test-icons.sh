#!/usr/bin/env bash
# Installs open icon sets from the npm registry as test data (icons we did not draw), once.
# Usage: scripts/test-icons.sh [folder]   (default: build/test-icons)
# Tests find them under $QUILLORA_BINARY_DIR/test-icons/node_modules/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dest=${1:-$here/build/test-icons}
sets=(bootstrap-icons@1.13.2 @mdi/svg@7.4.47 @tabler/icons@3.56.0)
mkdir -p "$dest"
if [[ -f $dest/.complete ]]; then exit 0; fi
if ! command -v npm >/dev/null 2>&1; then echo "test-icons: npm is missing; icon-set tests will be skipped"; exit 0; fi
if (cd "$dest" && npm install --no-audit --no-fund --silent --prefix . "${sets[@]}" >/dev/null 2>&1); then
  touch "$dest/.complete"
else
  echo "test-icons: could not install the icon sets from the npm registry; icon-set tests will be skipped"
fi
