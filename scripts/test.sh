#!/usr/bin/env bash
# Sets up, builds and runs every test. Each test gets its own temporary HOME (tests/support/run-test.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLORA_BUILD_DIR:-$here/build}
"$here/scripts/setup.sh"
"$here/scripts/test-icons.sh" "$build/test-icons"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
