#!/bin/sh
# quillora-setup from the outside: help, exit codes, and no folder left behind by a failed run.
set -u
setup="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$setup" -? -q -f "$work/help") || fail "help exits non-zero"
echo "$out" | grep -q -- "-q, --quiet" || fail "help text missing"
[ ! -e "$work/help" ] || fail "help installed something"

"$setup" -q -f "$work/a/b/Quillora" 2>/dev/null
[ $? -eq 1 ] || fail "quiet run without a payload must exit 1"
[ ! -e "$work/a" ] || fail "a failed quiet run left its folders behind"

mkdir -p "$work/keep/Quillora"
"$setup" -q -f "$work/keep/Quillora" 2>/dev/null
[ $? -eq 1 ] || fail "quiet run into an existing folder must exit 1"
[ -d "$work/keep/Quillora" ] || fail "a folder that existed before was removed"

touch "$work/blocker"
"$setup" -q -s -f "$work/blocker/Quillora" 2>/dev/null
[ $? -eq 2 ] || fail "a folder blocked by a file must exit 2"
[ -f "$work/blocker" ] || fail "the blocking file was touched"

"$setup" -r "$work/gone" 2>/dev/null
[ $? -eq 1 ] || fail "a repair that installed nothing must exit 1"

"$setup" 2>/dev/null
[ $? -eq 1 ] || fail "a wizard without a display must exit 1"
echo "ok"
