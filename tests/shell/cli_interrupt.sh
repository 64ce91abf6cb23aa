#!/usr/bin/env bash
# Ctrl-C and termination requests during a command-line run: the run stops soon, removes its
# work folders (the font's under the data folder's "Script", the hidden ones of PDF in the
# destination) and its temporary files, keeps every file it finished whole, and ends by the
# signal. Work folders of runs killed outright (kill -9), and the half-written output files in
# them, are removed by the next run, while those of a live run (here one that is stopped) stay.
# Usage: cli_interrupt.sh QUILLORA SAMPLE_COLLECTION STOCK_ROOT
set -u
set -m  # background runs keep the default handling of SIGINT, as a run started from a terminal
source "$(dirname "${BASH_SOURCE[0]}")/cli_common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait-window.sh"
cli_setup

have_inkscape=0 have_fontforge=0
have_tool inkscape && have_inkscape=1
have_tool fontforge && have_fontforge=1
formats=(-svg -xaml -png -s1x -s2x -hp)
((have_inkscape)) && formats+=(-pdf)
((have_fontforge)) && formats+=(-font)

# Waits (up to QUILLORA_WAIT_SECONDS) until a path matching the pattern exists; true when it came.
wait_for() {
  local end=$((SECONDS + QUILLORA_WAIT_SECONDS))
  until compgen -G "$1" >/dev/null; do
    ((SECONDS < end)) || return 1
    sleep 0.05
  done
}

# Stops the run at a moment when one of its temporary files is in the destination: every thread
# of it is seen stopped before the look, so the file is there for sure. True when that came. The
# looks are the shell's own (no program started), so the run goes on between them.
mkfifo "$HOME/tick" && exec 9<>"$HOME/tick"  # never written: reading it is a short sleep
stop_while_writing() {  # pid dest
  local i stat line state found=1 restore
  local -a parts
  restore=$(shopt -p globstar dotglob nullglob)
  shopt -s globstar dotglob nullglob
  for ((i = 0; i < 5000; i++)); do
    kill -STOP "$1" 2>/dev/null || break
    for stat in /proc/"$1"/task/*/stat; do
      # The state follows the name in parentheses; a thread that has ended has no file.
      while IFS= read -r line 2>/dev/null <"$stat"; do
        state=${line##*) }
        [[ ${state:0:1} == [RSD] ]] || break
      done
    done
    parts=("$2"/**/*.part)
    if ((${#parts[@]})); then
      found=0
      break
    fi
    kill -CONT "$1"
    read -r -t 0.003 -u 9
  done
  eval "$restore"
  return "$found"
}

# Waits for a run that was stopped and continued (a whole run, so a bound of several minutes); its
# exit status goes to $status. wait_exit waits for the process itself to end, never taking the
# report of its stop for its end.
wait_continued() {  # pid what
  wait_exit "$1" "$2" 300
  status=$?
}

# Nothing temporary is left in the destination or the work root, and finished files are whole.
check_clean() {  # label dest
  local left
  left=$(leftovers "$2")
  [[ -z $left ]] || fail "$1: left behind: $left"
  while IFS= read -r -d '' f; do xmllint --noout "$f" 2>/dev/null || fail "$1: not whole: $f"; done \
    < <(find "$2" \( -name '*.svg' -o -name '*.xaml' \) -print0)
  while IFS= read -r -d '' f; do identify "$f" >/dev/null 2>&1 || fail "$1: not whole: $f"; done \
    < <(find "$2" -name '*.png' -print0)
  while IFS= read -r -d '' f; do pdfinfo "$f" >/dev/null 2>&1 || fail "$1: not whole: $f"; done \
    < <(find "$2" -name '*.pdf' -print0)
}

# signal | the point at which it is sent (a path pattern; {dest} is the run's destination) | needs
cases=(
  "INT|{dest}/svg/large/*.svg|"
  "INT|{dest}/pdf/large/.quillora-*|inkscape"
  "TERM|$work_root/run-*|fontforge"
  "HUP|$work_root/run-*/large/*.svg|fontforge"
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r sig point needs <<<"$c"
  [[ $needs == inkscape && $have_inkscape == 0 ]] && continue
  [[ $needs == fontforge && $have_fontforge == 0 ]] && continue
  n=$((n + 1))
  dest=$HOME/out$n
  point=${point//\{dest\}/$dest}
  label="SIG$sig at $point"
  "$program" -g "$collection" "${formats[@]}" -d "$dest" 2>"$HOME/err$n" &
  pid=$!
  if ! wait_for "$point"; then
    fail "$label: the point never came"
    kill -KILL "$pid"; wait "$pid"
    continue
  fi
  kill -"$sig" "$pid"
  # Stopping takes a moment; the bound (QUILLORA_WAIT_SECONDS) only catches a run that goes on.
  start=$SECONDS
  wait_exit "$pid" "$label: the run"
  status=$?
  echo "cli_interrupt: $label: ended $((SECONDS - start)) s after the signal"
  want=$((128 + $(kill -l "$sig")))
  [[ $status == "$want" ]] || fail "$label: exit $status, want $want (ended by the signal): $(head -c 300 "$HOME/err$n")"
  grep -q "interrupted" "$HOME/err$n" || fail "$label: no word of the interruption: $(head -c 300 "$HOME/err$n")"
  check_clean "$label" "$dest"
done

# Killed outright: the next run removes the work folders the killed one left; a live run's stay.
if ((have_inkscape && have_fontforge)); then
  "$program" -g "$collection" "${formats[@]}" -d "$HOME/killed" 2>/dev/null &
  pid=$!
  wait_for "$HOME/killed/pdf/large/.quillora-$pid-*" || fail "kill -9: no PDF work folder came"
  kill -KILL "$pid"; wait "$pid"
  pdf_left=$(compgen -G "$HOME/killed/pdf/large/.quillora-$pid-*")
  [[ -n $pdf_left ]] || fail "kill -9 left no PDF work folder to clean (test set-up)"

  "$program" -g "$collection" "${formats[@]}" -d "$HOME/killed" 2>/dev/null &
  pid=$!
  wait_for "$work_root/run-$pid-*" || fail "kill -9: no font work folder came"
  kill -KILL "$pid"; wait "$pid"
  [[ -z $(compgen -G "$HOME/killed/pdf/large/.quillora-*") ]] || fail "the next run kept the killed run's PDF work folder"
  font_left=$(compgen -G "$work_root/run-$pid-*")
  [[ -n $font_left ]] || fail "kill -9 left no font work folder to clean (test set-up)"

  # A live run, stopped while its font work folder is there.
  "$program" -g "$collection" "${formats[@]}" -d "$HOME/live" 2>"$HOME/live.err" &
  live=$!
  wait_for "$work_root/run-$live-*" || fail "no font work folder of the live run came"
  kill -STOP "$live"
  live_folder=$(compgen -G "$work_root/run-$live-*")

  "$program" -g "$collection" "${formats[@]}" -d "$HOME/killed" 2>"$HOME/next.err"
  status=$?
  [[ $status == 0 ]] || fail "the run after the killed ones: exit $status: $(head -c 300 "$HOME/next.err")"
  [[ -z $(compgen -G "$work_root/run-*" | grep -v "run-$live-") ]] || fail "the killed run's font work folder stays"
  [[ -n $live_folder && -d $live_folder ]] || fail "the live run's work folder was removed"
  [[ -s $HOME/killed/font/large/Icons.ttf && -s $HOME/killed/pdf/large/Home.pdf ]] || fail "the next run is not complete"

  kill -CONT "$live"
  wait_continued "$live" "the stopped run, continued,"
  [[ $status == 0 ]] || fail "the stopped run, continued: exit $status: $(head -c 300 "$HOME/live.err")"
  [[ -s $HOME/live/font/large/Icons.ttf ]] || fail "the stopped run, continued, wrote no font"
  check_clean "after the killed runs" "$HOME/killed"
  check_clean "the live run" "$HOME/live"
fi

# Killed outright while writing output files: its half-written files carry their owner, and the
# next run into the destination removes them; a live run's, stopped while writing, stay and are
# finished when it goes on.
# ICNS files take a while to encode, their temporary file waiting meanwhile; more items give more
# such moments.
quick=(-svg -xaml -png -icns -s1x -s2x -hp)
"$py" - "$collection" "$HOME/many.vmicp" <<'EOF'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
icons = re.findall(r"[ \t]*<Icon>.*?</Icon>\n", text, re.S)
copies = "".join(re.sub(r"<Name>(.*?)</Name>", rf"<Name>\1 {k}</Name>", icon, count=1) for k in range(4) for icon in icons)
open(sys.argv[2], "w", encoding="utf-8").write(text.replace("".join(icons), copies))
EOF
dest=$HOME/killed-writing
"$program" -g "$HOME/many.vmicp" "${quick[@]}" -d "$dest" 2>/dev/null &
pid=$!
if stop_while_writing "$pid" "$dest"; then
  kill -KILL "$pid"; wait "$pid" 2>/dev/null
  left=$(find "$dest" -name '*.part' | head -3)
  [[ -n $left ]] || fail "kill -9 while writing left no temporary file (test set-up)"
  [[ -z $(find "$dest" -name '*.part' ! -path "*/.quillora-$pid-*/*") ]] ||
    fail "a killed run's temporary file is outside its work folder: $left"
  "$program" -g "$HOME/many.vmicp" "${quick[@]}" -d "$dest" 2>"$HOME/after-kill.err"
  status=$?
  [[ $status == 0 ]] || fail "the run after a kill -9 while writing: exit $status: $(head -c 300 "$HOME/after-kill.err")"
  check_clean "the run after a kill -9 while writing" "$dest"
  [[ -s "$dest/svg/large/Home 3.svg" ]] || fail "the run after a kill -9 while writing is not complete"
else
  fail "no run was seen writing a temporary file"
  kill -KILL "$pid"; wait "$pid" 2>/dev/null
fi

dest=$HOME/shared
"$program" -g "$HOME/many.vmicp" "${quick[@]}" -d "$dest" 2>"$HOME/first.err" &
first=$!
if stop_while_writing "$first" "$dest"; then
  mapfile -t parts < <(find "$dest" -name '*.part')
  "$program" -g "$HOME/many.vmicp" "${quick[@]}" -d "$dest" 2>"$HOME/second.err"
  status=$?
  [[ $status == 0 ]] || fail "a run beside a stopped one: exit $status: $(head -c 300 "$HOME/second.err")"
  for part in "${parts[@]}"; do
    [[ -f $part ]] || fail "a run removed the temporary file of a live one: $part"
  done
  kill -CONT "$first"
  wait_continued "$first" "the stopped run, continued beside another,"
  [[ $status == 0 ]] || fail "the stopped run, continued beside another: exit $status: $(head -c 300 "$HOME/first.err")"
  check_clean "two runs into one destination" "$dest"
  [[ -s "$dest/svg/large/Home 3.svg" ]] || fail "two runs into one destination: not complete"
else
  fail "no run was seen writing a temporary file"
  kill -KILL "$first"; wait "$first" 2>/dev/null
fi

finish "PASS"
