#!/usr/bin/env bash
# The first-start sample data: copied into an empty or missing stock icon folder, never over a
# folder that holds something.
# Usage: sample_data.sh INSTALL_SCRIPT BUILD_DIR
set -u
script=$1
build=$2
target="$XDG_DATA_HOME/Velmora/Quillora/Stock Icons"
fail() { echo "sample data: $*"; exit 1; }

"$script" "$build" >/dev/null || fail "the first copy failed"
while IFS= read -r family; do
  [[ -d $target/$family ]] || fail "family $family was not copied"
done < <(ls "$build/data/Stock Icons")
expected=$(cd "$build/data/Stock Icons" && find . -type f | sort | xargs -d '\n' sha256sum)
copied=$(cd "$target" && find . -type f | sort | xargs -d '\n' sha256sum)
[[ $expected == "$copied" ]] || fail "the copy differs from the packed family"

# A folder with the user's own content is left alone.
rm -rf "$target"; mkdir -p "$target/Mine"
"$script" "$build" >/dev/null || fail "the second run failed"
[[ $(ls "$target") == Mine ]] || fail "a non-empty stock folder was changed"
echo "sample data: copied once, a used folder left alone"
