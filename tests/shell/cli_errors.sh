#!/usr/bin/env bash
# Every way a command-line run can fail gives its own non-zero exit code and says why on standard
# error, without a display and without waiting for an answer; help goes to standard output.
# Usage: cli_errors.sh QUILLORA SAMPLE_COLLECTION STOCK_ROOT
set -u
source "$(dirname "${BASH_SOURCE[0]}")/cli_common.sh"
cli_setup

printf '<?xml version="1.0" encoding="UTF-8"?>\n<VelmoraIconCollection><Icon>\n' >"$HOME/broken.vmicp"
sed -e 's/<StockIconSet>Line</<StockIconSet>Gone</' "$collection" >"$HOME/gone.vmicp"
# Two of the six icons are missing: the run writes the others but is incomplete.
sed -e 's/>home.vmvi</>gone-home.vmvi</; s/>folder.vmvi</>gone-folder.vmvi</' "$collection" >"$HOME/half.vmicp"
touch "$HOME/a-file"
mkdir -p "$HOME/blocked" && touch "$HOME/blocked/png"  # the PNG step's folder cannot be made

# code | expected text on stderr | arguments (one per line after the first two fields, "|" separated)
cases=(
  "255|Unknown option|-nosuch"
  "2|needs a display|-png|$collection"
  "255|requires a value|-g"
  "2|no collection given|-d|$HOME/out|-png"
  "2|no destination folder given|-g|$collection|-png"
  "3|File not found or Error while parsing the icon collection document|-g|$HOME/missing.vmicp|-d|$HOME/out|-png"
  "3|File not found or Error while parsing the icon collection document|-g|$HOME/broken.vmicp|-d|$HOME/out|-png"
  "5|No output format specified. No icon generated.|-g|$collection|-d|$HOME/out"
  "2|not a colour|-g|$collection|-d|$HOME/out|-png|-ic|no-such-colour"
  "4|Unable to create destination folder|-g|$collection|-d|$HOME/a-file/sub|-png"
  "6|No icon of the collection could be found|-g|$HOME/gone.vmicp|-d|$HOME/out6|-png"
  "1|Error while generating icons (code 1)|-g|$collection|-d|$HOME/blocked|-svg|-png|-hp"
  "1|Icon generation incomplete: 2 collection items missing|-g|$HOME/half.vmicp|-d|$HOME/half|-svg|-hp"
)
for c in "${cases[@]}"; do
  IFS='|' read -r -a fields <<<"$c"
  want=${fields[0]} text=${fields[1]}
  args=("${fields[@]:2}")
  timeout 120 "$program" "${args[@]}" >"$HOME/stdout" 2>"$HOME/stderr" </dev/null
  got=$?
  [[ $got == "$want" ]] || fail "${args[*]}: exit $got, want $want ($(head -c 300 "$HOME/stderr"))"
  grep -qF -- "$text" "$HOME/stderr" || fail "${args[*]}: stderr lacks '$text': $(head -c 300 "$HOME/stderr")"
  grep -q 'files written' "$HOME/stderr" && fail "${args[*]}: a failed run says files were written"
done
[[ ! -e $HOME/out6 || -z $(find "$HOME/out6" -type f) ]] || fail "a run without items wrote files"
[[ -s $HOME/blocked/svg/large/Home.svg ]] || fail "the step before the failing one kept its files"
# The incomplete run names each missing item and writes the others.
"$program" -g "$HOME/half.vmicp" -d "$HOME/half2" -svg -hp 2>"$HOME/stderr"
for missing in '"Home" (Quill Basics/Line/gone-home.vmvi + plus.vmvi)' '"Folder" (Quill Basics/Line/gone-folder.vmvi)'; do
  grep -qxF "Not found: $missing" "$HOME/stderr" || fail "the missing item $missing is not named: $(cat "$HOME/stderr")"
done
[[ $(grep -c '^Not found: ' "$HOME/stderr") == 2 ]] || fail "other items named as missing: $(cat "$HOME/stderr")"
for item in "File Checked" Settings Mail mail_2; do
  [[ -s "$HOME/half2/large/$item.svg" ]] || fail "the incomplete run did not write $item"
done

"$program" --help >"$HOME/stdout" 2>"$HOME/stderr"
got=$?
[[ $got == 0 ]] || fail "--help: exit $got"
grep -q -- '--generate-collection' "$HOME/stdout" || fail "--help: no usage on standard output"

finish "every error path reported"
