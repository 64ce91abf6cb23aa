#!/usr/bin/env bash
# Sets up, builds and runs every test. Each test gets its own temporary HOME (tests/support/run-test.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLORA_BUILD_DIR:-$here/build}
# Everything the tests use is installed by the set-up: a missing tool or icon set fails its tests.
export QUILLORA_REQUIRE_TOOLS=1
"$here/scripts/setup.sh"
"$here/scripts/test-icons.sh" "$build/test-icons"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
