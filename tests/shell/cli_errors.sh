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
# An overlay named that is not there skips its item as a missing icon does.
sed -e 's/>plus.vmvi</>nosuch.vmvi</' "$collection" >"$HOME/nooverlay.vmicp"
touch "$HOME/a-file"
mkdir -p "$HOME/blocked" && touch "$HOME/blocked/png"  # the PNG step's folder cannot be made
# A collection whose name is Latin-1, not UTF-8: said plainly, never looked for under another name.
latin1=$(printf '%s/caf\xe9.vmicp' "$HOME")
cp "$collection" "$latin1"

# code | expected text on stderr | arguments (one per line after the first two fields, "|" separated)
cases=(
  "255|Unknown option|-nosuch"
  "2|needs a display|-png|$collection"
  "255|requires a value|-g"
  "255|Command Line Error: You must specify an icon collection file (*.VMICP).|-d|$HOME/out|-png"
  "255|Command Line Error: You must specify a destination folder to generate icons in a collection.|-g|$collection|-png"
  "255|Command Line Error: Icon collection file not found (\"$HOME/missing.vmicp\").|-g|$HOME/missing.vmicp|-png"
  "255|Command Line Error: Icon collection file not found (\"$HOME/missing.vmicp\").|-g|$HOME/missing.vmicp|-d|$HOME/out|-png"
  "3|File not found or Error while parsing the icon collection document|-g|$HOME/broken.vmicp|-d|$HOME/out|-png"
  "255|\"$HOME/caf\\xE9.vmicp\" cannot be read: it is not valid UTF-8|-g|$latin1|-d|$HOME/out|-png"
  "5|No output format specified. No icon generated.|-g|$collection|-d|$HOME/out"
  "2|not a colour|-g|$collection|-d|$HOME/out|-png|-ic|no-such-colour"
  "4|Unable to create destination folder|-g|$collection|-d|$HOME/a-file/sub|-png"
  "6|No icon of the collection could be found|-g|$HOME/gone.vmicp|-d|$HOME/out6|-png"
  "1|Not written: Folder cannot be created: $HOME/blocked/png|-g|$collection|-d|$HOME/blocked|-svg|-png|-hp"
  "1|Icon generation incomplete: 2 collection items missing|-g|$HOME/half.vmicp|-d|$HOME/half|-svg|-hp"
  "1|Not found: \"Home\" (Quill Basics/Line/home.vmvi + nosuch.vmvi)|-g|$HOME/nooverlay.vmicp|-d|$HOME/nooverlay|-svg|-hp"
)
for c in "${cases[@]}"; do
  IFS='|' read -r -a fields <<<"$c"
  want=${fields[0]} text=${fields[1]}
  args=("${fields[@]:2}")
  timeout 120 "$program" "${args[@]}" >"$HOME/stdout" 2>"$HOME/stderr" </dev/null
  got=$?
  [[ $got == "$want" ]] || fail "${args[*]}: exit $got, want $want ($(head -c 300 "$HOME/stderr"))"
  grep -qF -- "$text" "$HOME/stderr" || fail "${args[*]}: stderr lacks '$text': $(head -c 300 "$HOME/stderr")"
  grep -q 'files written into' "$HOME/stderr" && fail "${args[*]}: a failed run says it wrote its files"
done
[[ ! -e $HOME/out6 || -z $(find "$HOME/out6" -type f) ]] || fail "a run without items wrote files"
[[ -s $HOME/blocked/svg/large/Home.svg ]] || fail "the step before the failing one kept its files"

# The font step cannot begin (its work folder is blocked by a file, or every write of more than
# 1 KiB fails): its files are named, the formats after it are still written, and the exit code
# is that of a run with files not written (1), or of a run that wrote nothing (6).
if have_tool fontforge; then
  mkdir -p "$(dirname "$work_root")" && rm -rf "$work_root" && touch "$work_root"
  "$program" -g "$collection" -d "$HOME/nofont" -font -png -s16p -hp >/dev/null 2>"$HOME/stderr" </dev/null
  got=$?
  [[ $got == 1 ]] || fail "blocked font work folder: exit $got, want 1: $(head -c 300 "$HOME/stderr")"
  grep -qxF "Not written: File not written: $HOME/nofont/font/large/Icons.ttf (the icon font cannot be made)" \
    "$HOME/stderr" || fail "blocked font work folder: the font is not named: $(head -c 300 "$HOME/stderr")"
  # The reason is said once and not counted: the outputs failed are the files named.
  named=$(grep -c '^Not written: File not written: ' "$HOME/stderr")
  written=$(find "$HOME/nofont" -type f | wc -l)
  grep -qxF "$written files written, $named outputs failed." "$HOME/stderr" ||
    fail "blocked font work folder: not '$written files written, $named outputs failed.': $(tail -3 "$HOME/stderr")"
  [[ -s $HOME/nofont/png/large/Home.png || -n $(find "$HOME/nofont/png" -name 'Home*.png' 2>/dev/null) ]] ||
    fail "blocked font work folder: the PNG step after the font step wrote nothing"
  rm -f "$work_root"
  (trap - XFSZ; ulimit -f 1; exec "$program" -g "$collection" -d "$HOME/font1k" -font -hp 2>&1 >/dev/null </dev/null) |
    cat >"$HOME/stderr"
  got=${PIPESTATUS[0]}
  [[ $got == 6 ]] || fail "fonts at 1 KiB a file: exit $got, want 6: $(head -c 300 "$HOME/stderr")"
  [[ $(tail -1 "$HOME/stderr") == "No file was written." ]] ||
    fail "fonts at 1 KiB a file: ends with '$(tail -1 "$HOME/stderr")'"
fi

# A destination that takes no file (read-only; root, whom permissions do not stop, gets a
# read-only mount of its own): every format is tried, and the run ends with the same code and
# message whatever the formats.
mkdir -p "$HOME/readonly"
if [[ $(id -u) != 0 ]]; then
  chmod 555 "$HOME/readonly"
  readonly_run() { "$program" "$@"; }
elif unshare -m true 2>/dev/null; then
  readonly_run() {
    unshare -m bash -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"' _ \
      "$HOME/readonly" "$program" "$@"
  }
fi
if ! declare -F readonly_run >/dev/null; then
  echo "no read-only destination can be made here (root without mount namespaces): not checked"
fi
declare -F readonly_run >/dev/null && for formats in "-svg" "-svg -png" "-xaml -png -ico -s16p"; do
  # shellcheck disable=SC2086
  readonly_run -g "$collection" -d "$HOME/readonly" $formats -hp >/dev/null 2>"$HOME/stderr" </dev/null
  got=$?
  [[ $got == 6 ]] || fail "read-only destination, $formats: exit $got, want 6: $(head -c 300 "$HOME/stderr")"
  [[ $(tail -1 "$HOME/stderr") == "No file was written." ]] ||
    fail "read-only destination, $formats: ends with '$(tail -1 "$HOME/stderr")'"
  if [[ $formats == *" "* ]]; then
    for format in $formats; do
      [[ $format == -s* ]] && continue
      grep -qxF "Not written: Folder cannot be created: $HOME/readonly/${format#-}" "$HOME/stderr" ||
        fail "read-only destination, $formats: the ${format#-} step was not tried: $(head -c 300 "$HOME/stderr")"
    done
  fi
done
[[ -z $(ls -A "$HOME/readonly") ]] || fail "the read-only destination holds files"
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
