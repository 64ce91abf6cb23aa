#!/usr/bin/env bash
# The first-start sample data: copied into an empty or missing stock icon folder, never over a
# folder that holds something; the program's colour palettes that the user lacks.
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

# The program's palettes arrive in the user's "Color Palettes" folder; a palette of the same
# name that the user has is kept.
palettes="$XDG_DATA_HOME/Velmora/Quillora/Color Palettes"
shipped=("$QUILLORA_SOURCE_DIR"/data/palettes/*.vmpal)
((${#shipped[@]} >= 3)) || fail "no palettes in the sources"
for palette in "${shipped[@]}"; do
  cmp -s "$palette" "$palettes/$(basename "$palette")" || fail "palette $(basename "$palette") was not copied"
done
echo mine > "$palettes/_default.vmpal"
rm "$palettes/Grays.vmpal"
"$script" "$build" >/dev/null || fail "the palette run failed"
[[ $(cat "$palettes/_default.vmpal") == mine ]] || fail "the user's palette was replaced"
cmp -s "$QUILLORA_SOURCE_DIR/data/palettes/Grays.vmpal" "$palettes/Grays.vmpal" || fail "a missing palette was not copied"

# A folder with the user's own content is left alone.
rm -rf "$target"; mkdir -p "$target/Mine"
"$script" "$build" >/dev/null || fail "the second run failed"
[[ $(ls "$target") == Mine ]] || fail "a non-empty stock folder was changed"
echo "sample data: copied once, a used folder left alone, palettes added beside the user's"
