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
# A test without a limit of its own counts as hung after 20 minutes (a loaded two-core machine
# runs the longest in a few), so a hang cannot take the whole run's time.
ctest --output-on-failure --timeout 1200 -j "$(nproc)" "$@"
