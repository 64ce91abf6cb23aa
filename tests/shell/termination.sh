#!/usr/bin/env bash
# Termination requests to the running program, on the virtual display of a fresh home folder:
#   1. a collection with unsaved changes and the close question (a message box) open: SIGTERM
#      ends the program with exit code 0 (no abort), leaves the user's file as it was and writes
#      the changes to a recovery copy in the user's data folder;
#   2. the next start offers the copy; a termination request while that question is open ends the
#      program cleanly and keeps the copy for the start after;
#   3. Yes reopens the copy as the document with its changes unsaved (closing asks to save; a
#      termination writes the copy again); the user's file is still untouched;
#   4. No drops the copies: the start after asks nothing.
# Every step builds on the one before: the first failure ends the test.
# Usage: termination.sh QUILLORA SAMPLE_COLLECTION STOCK_ROOT WM_CLOSE CLIPBOARD
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait-window.sh"
source "$(dirname "${BASH_SOURCE[0]}")/cli_common.sh"
# The window of an instance that ended a moment ago may stay on the display for a while.
QUILLORA_WINDOW_OF_PID=1
wm_close=$4
clipboard=$5
cli_config
title='Velmora Quillora'  # the main window's and the message boxes' title
recovery=${XDG_DATA_HOME:-$HOME/.local/share}/Velmora/Quillora/Recovery
work=$(mktemp -d); trap 'rm -rf "$work"; [[ -n ${pid:-} ]] && kill -9 "$pid" 2>/dev/null' EXIT

doc=$work/Mine.vmicp
cp "$collection" "$doc"
cp "$doc" "$work/original"
[[ $(icons "$doc") -gt 1 ]] || give_up "the sample has too few icons"

start() {
  QUILLORA_NO_WEBVIEW=1 "$program" "$@" 2>"$work/stderr" &
  pid=$!
  window=$(wait_for_window "$title" "$pid")
  [[ -n $window ]] || give_up "the main window did not appear"
}

# Answers the message box with a key (again while it stays open: a key sent before the box took
# the focus is lost) until the answer has taken effect: the list of copies goes once the copies
# are opened or dropped.
listed() { [[ -e $recovery/recovery.xml ]]; }
unlisted() { ! listed; }
press_answer() {  # box key
  if xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -qx "$1"; then
    xdotool windowfocus --sync "$1" 2>/dev/null; xdotool key "$2"
  fi
  wait_until 3 -- unlisted
}
answer() { wait_until -- press_answer "$1" "$2"; }

# Sends SIGTERM and expects a clean end with exit code 0 within 10 s.
terminate() {
  kill -TERM "$pid"
  wait_exit "$pid" "the program, sent SIGTERM ($1),"; local rc=$?
  pid=
  ((rc != 124)) || give_up "the program did not end after SIGTERM ($1)"
  [[ $rc == 0 ]] || give_up "exit code $rc after SIGTERM ($1): $(cat "$work/stderr")"
  grep -q 'free()\|Aborted\|Segmentation' "$work/stderr" && give_up "abort after SIGTERM ($1): $(cat "$work/stderr")"
  cmp -s "$doc" "$work/original" || give_up "the user's file was changed ($1)"
}

# The copy listed for the user's file holds the given number of icons.
expect_copy() {
  [[ -f $recovery/recovery.xml ]] || give_up "no recovery list ($1)"
  [[ $(stat -c %a "$recovery") == 700 ]] || give_up "the recovery folder is not private ($1)"
  local copy
  copy=$(xmllint --xpath "string(//Document[@path='$doc']/@copy)" "$recovery/recovery.xml")
  [[ -n $copy && -f $recovery/$copy ]] || give_up "no copy listed for $doc ($1)"
  [[ $(icons "$recovery/$copy") == "$2" ]] || give_up "the copy holds $(icons "$recovery/$copy") icons, not $2 ($1)"
}

# 1. Cut every icon (Ctrl+A, Ctrl+X in the collection the start opened), then close: the
# question to save is open when the request comes.
start "$doc"
cut_opened_collection "$clipboard" "$doc" ||
  give_up "the opened collection never took Ctrl+A, Ctrl+X (nothing reached the clipboard)"
"$wm_close" "$window" || give_up "could not send the close request"
box=$(message_box)
[[ -n $box ]] || give_up "closing asked nothing: the cut did not change the collection"
terminate "close question open"
expect_copy "after the first end" 0

# 2. The next start offers it; ended while the offer is open, the copy stays.
start
box=$(message_box)
[[ -n $box ]] || give_up "the next start did not offer the recovered collection"
terminate "recovery offer open"
expect_copy "after an end during the offer" 0

# 3. Yes opens it with its changes unsaved.
start
box=$(message_box)
[[ -n $box ]] || give_up "the start after did not offer the recovered collection"
answer "$box" y
[[ -f $recovery/recovery.xml ]] && give_up "the list stayed after the copies were opened"
"$wm_close" "$window" || give_up "could not send the close request"
box=$(message_box)
[[ -n $box ]] || give_up "the reopened collection was not marked as changed"
terminate "close question of the reopened collection"
expect_copy "after the reopened collection was ended" 0

# 4. No drops the copies.
start
box=$(message_box)
[[ -n $box ]] || give_up "the offer did not come again"
answer "$box" n
[[ -e $recovery/recovery.xml ]] && give_up "No kept the copies: $(ls -l "$recovery"; xdotool search --onlyvisible --name "^$title\$" | wc -l) windows"
# Only the lock files stay: the list's, which instances ending together take in turn, and the one
# writers of copies hold while a start clears copies no list names.
left=$(ls -A "$recovery" 2>/dev/null | grep -vx -e recovery.lock -e recovery-writing.lock)
[[ -z $left ]] || give_up "copies stayed: $left"
"$wm_close" "$window" || give_up "could not send the close request"
wait_exit "$pid" "the program, closed after No,"; rc=$?
pid=
((rc != 124)) || give_up "the program did not end after No and a close"
finish "termination: ok"
