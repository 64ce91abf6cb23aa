#!/usr/bin/env bash
# Sets up, builds and runs every test. Each test gets its own temporary HOME (tests/support/run-test.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLORA_BUILD_DIR:-$here/build}
# Everything the tests use is installed by the set-up: a missing tool or icon set fails its tests.
export QUILLORA_REQUIRE_TOOLS=1
# The benchmarks are no tests: a build folder this command makes leaves them out, which spares a
# two-core machine about a tenth of the build (a folder configured before keeps its own choice;
# cmake -DQUILLORA_BUILD_BENCH=ON there builds them).
options=()
[[ -f $build/CMakeCache.txt ]] || options+=(-DQUILLORA_BUILD_BENCH=OFF)
"$here/scripts/setup.sh" "${options[@]}"
"$here/scripts/test-icons.sh" "$build/test-icons"
cd "$build"
# A test without a limit of its own counts as hung after 20 minutes (each that takes more than a
# few minutes on a loaded two-core machine has a limit of its own), so a hang cannot take the
# whole run's time.
ctest --output-on-failure --timeout 1200 -j "$(nproc)" "$@"
