# Sourced by the test scripts (and scripts/test-icons.sh): tools_required is true where every
# outside tool and test data set the tests use must be there, in CI (CI set) and under the README's
# test command (QUILLORA_REQUIRE_TOOLS=1); a missing one then fails instead of being left out.
# The C++ tests follow the same rule (testsupport::ToolsRequired).
# shellcheck shell=bash
tools_required() {
  local v
  for v in "${CI:-}" "${QUILLORA_REQUIRE_TOOLS:-}"; do
    [[ -n $v && $v != 0 && $v != false ]] && return 0
  done
  return 1
}
