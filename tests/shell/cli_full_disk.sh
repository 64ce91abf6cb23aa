#!/usr/bin/env bash
# A command-line run on a full disk: the destination is a small file system of its own (tmpfs in
# a private mount namespace; where none can be made, a file-size limit makes every larger write
# fail instead). The run ends with exit 1 (6 when nothing at all fits), names every file it could
# not write, and leaves nothing partial: no temporary ".part" file, no hidden work folder, no
# font work folder, and every file under its final name is whole (the size of the same file of
# a run on a roomy disk, and read by outside readers).
# QUILLORA_FULL_DISK_MODE=limit chooses the file-size limit (it reaches FontForge and Inkscape,
# whose own writes then fail).
# Usage: cli_full_disk.sh QUILLORA SAMPLE_COLLECTION STOCK_ROOT
set -u

if [[ -z ${QUILLORA_FULL_DISK_MODE:-} ]]; then
  if [[ $(id -u) == 0 ]] && unshare -m true 2>/dev/null; then
    QUILLORA_FULL_DISK_MODE=tmpfs exec unshare -m "$0" "$@"
  elif unshare -rm true 2>/dev/null; then
    QUILLORA_FULL_DISK_MODE=tmpfs exec unshare -rm "$0" "$@"
  fi
  QUILLORA_FULL_DISK_MODE=limit
fi
mode=$QUILLORA_FULL_DISK_MODE
echo "full disk made by: $mode"

source "$(dirname "${BASH_SOURCE[0]}")/cli_common.sh"
cli_setup

formats=(-svg -xaml -png -bmp -ico -s1x -s2x -hp)
have_tool inkscape && formats+=(-pdf)
have_tool fontforge && formats+=(-font -css)
"$program" -g "$collection" "${formats[@]}" -d "$HOME/good" 2>"$HOME/good.err"
status=$?
[[ $status == 0 ]] || fail "roomy disk: exit $status: $(head -c 500 "$HOME/good.err")"
mapfile -t written < <(cd "$HOME/good" && find . -type f | sed 's|^\./||' | sort)
(( ${#written[@]} > 50 )) || fail "the roomy run wrote only ${#written[@]} files"

# Runs into a full destination; $1 is the room (tmpfs bytes, or the file-size limit).
run_full() {
  local room=$1 dest=$HOME/full-$1
  mkdir -p "$dest"
  if [[ $mode == tmpfs ]]; then
    mount -t tmpfs -o "size=$room" tmpfs "$dest" || { fail "tmpfs cannot be mounted"; return 1; }
    "$program" -g "$collection" "${formats[@]}" -d "$dest" 2>"$HOME/full.err"
    status=$?
  else
    # Standard error goes through a pipe: a file would be held to the limit too. The program
    # starts with the limit's signal at its default action (which ends a process that writes
    # past the limit): it must keep running and report what it could not write.
    (trap - XFSZ; ulimit -f $((room / 1024)); exec "$program" -g "$collection" "${formats[@]}" -d "$dest" 2>&1 >/dev/null) |
      cat >"$HOME/full.err"
    status=${PIPESTATUS[0]}
  fi
  echo "room $room: exit $status, $(find "$dest" -type f | wc -l) of ${#written[@]} files written"
  grep -q -e 'double free' -e 'Aborted' "$HOME/full.err" && fail "the run aborted: $(head -c 300 "$HOME/full.err")"

  # Whatever is under its final name is whole; every other file is named.
  local file named=0 missing=0
  for file in "${written[@]}"; do
    if [[ -f $dest/$file ]]; then
      # Fonts and their pages carry the time they were made: read by outside readers; every
      # other file is the same as the roomy run's.
      case $file in
        *.pdf) pdfinfo "$dest/$file" >/dev/null 2>&1 || fail "room $room: pdfinfo $file" ;;
        *.ttf | *.otf | *.woff | *.woff2)
          "$py" -c 'import sys; from fontTools.ttLib import TTFont; f = TTFont(sys.argv[1]); f.getBestCmap(); f["glyf" if "glyf" in f else "CFF "]' \
            "$dest/$file" 2>/dev/null || fail "room $room: fontTools cannot read $file" ;;
        *.eot)
          "$py" -c 'import sys, struct; d = open(sys.argv[1], "rb").read(); assert struct.unpack_from("<I", d)[0] == len(d)' \
            "$dest/$file" || fail "room $room: $file is not whole" ;;
        */Icons.svg) xmllint --noout "$dest/$file" || fail "room $room: xmllint $file" ;;
        *.html) xmllint --noout --html "$dest/$file" 2>/dev/null || fail "room $room: xmllint $file"
          [[ $(stat -c %s "$dest/$file") == $(stat -c %s "$HOME/good/$file") ]] || fail "room $room: $file is not whole" ;;
        *) cmp -s "$dest/$file" "$HOME/good/$file" || fail "room $room: $file differs from the roomy run's" ;;
      esac
    else
      missing=$((missing + 1))
      if grep -F "Not written" "$HOME/full.err" | grep -qF -e "$dest/$file" -e "did not write ${file##*/}"; then
        named=$((named + 1))
      else
        fail "room $room: not named: $file"
      fi
    fi
  done
  echo "room $room: $named of $missing files not written are named"
  local left
  left=$(leftovers "$dest")
  [[ -z $left ]] || fail "room $room: left behind: $left"
  if ((missing == ${#written[@]})); then
    [[ $status == 6 ]] || fail "room $room: nothing written, exit $status, want 6"
  elif ((missing > 0)); then
    [[ $status == 1 ]] || fail "room $room: exit $status, want 1"
  fi
  [[ $mode == tmpfs ]] && umount "$dest"
  return 0
}

run_full 4096      # hardly a file fits
run_full 196608    # some files fit, the rest do not
if ((errors)); then
  echo "--- the last full run's standard error:"; head -40 "$HOME/full.err"
fi
finish "PASS"
