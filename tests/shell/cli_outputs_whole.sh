#!/usr/bin/env bash
# Every format of a command-line run, alone, under a file-size limit below its smallest file,
# between its files and above its largest, and on a full disk (a small file system of its own,
# where one can be made): every file under its final name is whole, every output not written is
# named on a "Not written" line, and the exit code is not 0 whenever one was not written. The
# outside programs' files (Inkscape's PS, EPS and PDF, FontForge's fonts) count the same as the
# program's own: a cut file is never taken. An icon font holds every glyph, and its style sheet
# and demo page link only the fonts written (they are not written without any). A run that
# writes nothing says so once.
# Usage: cli_outputs_whole.sh QUILLORA SAMPLE_COLLECTION STOCK_ROOT
set -u

# A private mount namespace for the small file systems, where one can be made.
if [[ -z ${QUILLORA_OUTPUTS_NAMESPACE:-} ]]; then
  export QUILLORA_OUTPUTS_NAMESPACE=none
  if [[ $(id -u) == 0 ]] && unshare -m true 2>/dev/null; then
    QUILLORA_OUTPUTS_NAMESPACE=mount exec unshare -m "$0" "$@"
  elif unshare -rm true 2>/dev/null; then
    QUILLORA_OUTPUTS_NAMESPACE=mount exec unshare -rm "$0" "$@"
  fi
fi

source "$(dirname "${BASH_SOURCE[0]}")/cli_common.sh"
cli_setup
icons=$(grep -c '<Icon>' "$collection")

formats=(svg xaml png bmp bmp24 jpg ico icns)
have_tool inkscape && have_tool gs && have_tool pdfinfo && formats+=(ps eps pdf)
have_tool fontforge && formats+=(font)

# The switches of a format: the font comes with its style sheet and demo page.
switches() { [[ $1 == font ]] && echo "-font -css" || echo "-$1"; }

# True when the file is whole: outside readers for the files with the time they were made,
# else the same bytes as the roomy run's.
whole() {  # file roomy-file
  case $1 in
    *.ps | *.eps)
      [[ $(tail -c 64 "$1" | tr -d '\r\n ') == *%%EOF ]] &&
        gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage "$1" </dev/null >/dev/null 2>&1 ;;
    *.pdf) pdfinfo "$1" >/dev/null 2>&1 ;;
    *.ttf | *.otf | *.woff | *.woff2)
      "$py" - "$1" "$icons" <<'PY'
import sys
from fontTools.ttLib import TTFont
from fontTools.pens.recordingPen import RecordingPen
font = TTFont(sys.argv[1])
cmap = font.getBestCmap()
glyphs = font.getGlyphSet()
for code in range(0xE000, 0xE000 + int(sys.argv[2])):
    pen = RecordingPen()
    if code not in cmap:
        sys.exit('U+%X missing' % code)
    glyphs[cmap[code]].draw(pen)
    if not pen.value:
        sys.exit('U+%X has no outline' % code)
PY
      ;;
    *.eot) "$py" -c 'import sys, struct; d = open(sys.argv[1], "rb").read(); assert struct.unpack_from("<I", d)[0] == len(d)' "$1" ;;
    */Icons.svg) xmllint --noout "$1" 2>/dev/null && grep -q '<glyph' "$1" ;;
    *.css | *.html) true ;;  # checked against the fonts below
    *) cmp -s "$1" "$2" ;;
  esac
}

# Runs one format with the limit (KiB, "" for none) or on a small file system (bytes) and checks
# what it left. $1 format, $2 label, $3 "limit" or "disk", $4 the room.
run_case() {
  local format=$1 label=$2 how=$3 room=$4 dest=$HOME/out/$1-$2 status file
  mkdir -p "$dest"
  if [[ $how == disk ]]; then
    mount -t tmpfs -o "size=$room" tmpfs "$dest" || { fail "$format $label: no small file system"; return; }
  fi
  # shellcheck disable=SC2046
  (trap - XFSZ; [[ $how == limit ]] && ulimit -f "$room"; exec "$program" -g "$collection" -d "$dest" \
    $(switches "$format") -hp 2>&1 >/dev/null) | cat >"$HOME/err"
  status=${PIPESTATUS[0]}
  local missing=0 present=0
  for file in "${written[@]}"; do
    if [[ -f $dest/$file ]]; then
      present=$((present + 1))
      whole "$dest/$file" "$HOME/roomy/$file" || fail "$format $label: $file is not whole"
    else
      missing=$((missing + 1))
      grep '^Not written: ' "$HOME/err" | grep -qF "$dest/$file" || fail "$format $label: $file is neither written nor named"
    fi
  done
  # Nothing else under the destination: no part of a file, no work folder.
  local extra
  extra=$(cd "$dest" && find . -mindepth 1 \( -type f -o -name '.*' \) | sed 's|^\./||' | grep -vxF -f <(printf '%s\n' "${written[@]}"))
  [[ -z $extra ]] || fail "$format $label: left behind: $(echo "$extra" | head -3)"
  [[ -z $(leftovers "$dest") ]] || fail "$format $label: work files left: $(leftovers "$dest")"
  # The style sheet and demo page link exactly the fonts written beside them.
  local css
  while IFS= read -r css; do
    local folder=${css%/*} font
    for font in eot woff2 woff ttf svg; do
      local linked=0
      grep -q "Icons\.$font\b" "$css" && linked=1
      [[ -f $folder/Icons.$font ]] && ((linked == 0)) && fail "$format $label: ${css#"$dest"/} leaves out Icons.$font"
      [[ ! -f $folder/Icons.$font ]] && ((linked == 1)) && fail "$format $label: ${css#"$dest"/} links the missing Icons.$font"
      if [[ -f $folder/Icons-demo.html ]]; then
        grep -q "Icons\.$font\b" "$folder/Icons-demo.html" && linked=1 || linked=0
        [[ -f $folder/Icons.$font && $linked == 0 || ! -f $folder/Icons.$font && $linked == 1 ]] &&
          fail "$format $label: the demo page of ${folder#"$dest"/} does not follow the fonts written ($font)"
      fi
    done
  done < <(find "$dest" -name '*-stylesheet.css')
  # The exit code: 0 only when every output was written, 6 when none was.
  if ((missing == 0)); then
    [[ $status == 0 ]] || fail "$format $label: every file written, exit $status: $(head -3 "$HOME/err")"
  elif ((present == 0)); then
    [[ $status == 6 || $status == 1 ]] || fail "$format $label: nothing written, exit $status"
  else
    [[ $status == 1 ]] || fail "$format $label: $missing of ${#written[@]} not written, exit $status"
  fi
  # A run that writes nothing says so once.
  grep -qxF 'Not written: No file was written.' "$HOME/err" && fail "$format $label: the summary is a failure line"
  (($(grep -cxF 'No file was written.' "$HOME/err") <= 1)) || fail "$format $label: the summary is printed twice"
  echo "$format $label: exit $status, $present written, $missing named"
  [[ $how == disk ]] && umount "$dest"
  return 0
}

for format in "${formats[@]}"; do
  rm -rf "$HOME/roomy"
  # shellcheck disable=SC2046
  "$program" -g "$collection" -d "$HOME/roomy" $(switches "$format") -hp 2>"$HOME/err" >/dev/null ||
    { fail "$format: the roomy run failed: $(head -3 "$HOME/err")"; continue; }
  mapfile -t written < <(cd "$HOME/roomy" && find . -type f | sed 's|^\./||' | sort)
  mapfile -t sizes < <(cd "$HOME/roomy" && find . -type f -printf '%s\n' | sort -n)
  small=${sizes[0]} middle=${sizes[${#sizes[@]} * 3 / 4]} large=${sizes[-1]}
  # File-size limits in KiB: below the smallest file, between the files, above the largest.
  run_case "$format" below limit $((small / 1024 > 0 ? small / 1024 - (small % 1024 == 0) : 0))
  ((middle / 1024 > small / 1024)) && run_case "$format" between limit $((middle / 1024))
  run_case "$format" above limit $((large / 1024 + 64))
  # A full disk with room for some of the files.
  if [[ $QUILLORA_OUTPUTS_NAMESPACE == mount ]]; then
    total=0
    for s in "${sizes[@]}"; do total=$((total + (s + 4095) / 4096 * 4096)); done
    run_case "$format" disk disk $((total / 2 / 4096 * 4096 + 4096))
  fi
done
finish "PASS"
