#!/usr/bin/env bash
# Damaged and hostile files meet the started program, on the virtual display of a fresh home
# folder:
#   1. a settings file holding lines without a name and broken group lines, and a recovery list
#      nested a million levels deep: the start shows no toolkit assertion, the settings file is
#      mended (its old form kept beside it), the recovery list set aside, each with a message, and
#      the start goes on with the document it was given;
#   2. with unsaved changes in that document, a second start hands over a collection nested a
#      million levels deep: the running program refuses it with a message and goes on, and a
#      termination request then keeps its unsaved changes in a recovery copy.
# Usage: damaged_files.sh QUILLORA SAMPLE_COLLECTION STOCK_ROOT CLIPBOARD
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait-window.sh"
source "$(dirname "${BASH_SOURCE[0]}")/cli_common.sh"
clipboard=$4
title='Velmora Quillora'  # the main window's and the message boxes' title
recovery=${XDG_DATA_HOME:-$HOME/.local/share}/Velmora/Quillora/Recovery
work=$(mktemp -d); trap 'rm -rf "$work"; [[ -n ${pid:-} ]] && kill -9 "$pid" 2>/dev/null' EXIT

doc=$work/Mine.vmicp
cp "$collection" "$doc"
[[ $(icons "$doc") -gt 1 ]] || give_up "the sample has too few icons"
deep() {  # ROOT FILE: a document of that root nested a million levels deep
  "$py" -c "import sys; n = 10**6; open(sys.argv[2], 'w').write(
    \"<?xml version='1.0'?><%s>\" % sys.argv[1] + '<a>' * n + '</a>' * n + '</%s>' % sys.argv[1])" "$1" "$2"
}

cli_config '[Folders\nCustomIconsRootPathname=/\n[[[[\n]]]]\n=\n==\n'
cp "$config" "$work/settings"
mkdir -p "$recovery" && chmod 700 "$recovery"
deep QuilloraRecovery "$recovery/recovery.xml"
deep VelmoraIconCollection "$work/deep.vmicp"

# Answers the message box with Return (again while it stays open: a key sent before the box took
# the focus is lost) until it has closed.
closed() { ! xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -qx "$1"; }
press_return() {
  closed "$1" && return 0
  xdotool windowfocus --sync "$1" 2>/dev/null; xdotool key --window "$1" Return
  wait_until 2 -- closed "$1"
}
answer() { wait_until -- press_return "$1" || give_up "a message box would not close"; }

alive() { kill -0 "$pid" 2>/dev/null || give_up "the program ended ($1): $(cat "$work/stderr")"; }

# 1. The damaged start.
QUILLORA_NO_WEBVIEW=1 "$program" "$doc" 2>"$work/stderr" &
pid=$!
window=$(wait_for_window "$title" "$pid" 600)
[[ -n $window ]] || give_up "the main window did not appear: $(cat "$work/stderr")"
for what in "the settings file" "the recovery list"; do
  box=$(message_box)
  [[ -n $box ]] || give_up "nothing was said of $what"
  answer "$box"
done
alive "after the messages of the start"
xdotool search --name 'Debug Alert|assert' >/dev/null 2>&1 && fail "a toolkit assertion was shown"
grep -qi 'assert' "$work/stderr" && fail "a toolkit assertion was reported: $(cat "$work/stderr")"
cmp -s "$config.unreadable" "$work/settings" || fail "the settings file as it was is not kept beside it"
grep -q 'CustomIconsRootPathname=/' "$config" || fail "the readable settings were not kept"
grep -qx '=' "$config" && fail "the line without a name stayed in the settings file"
[[ -e $recovery/recovery.xml ]] && fail "the deep recovery list was not set aside"
[[ -f $recovery/recovery.xml.unreadable ]] || fail "the deep recovery list is gone instead of set aside"

# 2. Unsaved changes, then a deep document handed over: every icon of the opened collection is
# cut.
cut_opened_collection "$clipboard" "$doc" ||
  give_up "the opened collection never took Ctrl+A, Ctrl+X (nothing reached the clipboard)"
timeout 300 env QUILLORA_NO_WEBVIEW=1 "$program" "$work/deep.vmicp"
rc=$?
[[ $rc == 255 ]] || fail "the second start ended with $rc, not 255"
box=$(message_box)
alive "after the deep document was handed over"
[[ -n $box ]] || give_up "the refused document was not reported"
answer "$box"
alive "after the refusal was answered"
kill -TERM "$pid"
wait_exit "$pid" "the program, sent SIGTERM,"; rc=$?
pid=
((rc != 124)) || give_up "the program did not end after SIGTERM"
[[ $rc == 0 ]] || fail "exit code $rc after SIGTERM: $(cat "$work/stderr")"
copy=$(xmllint --xpath "string(//Document[@path='$doc']/@copy)" "$recovery/recovery.xml" 2>/dev/null)
[[ -n $copy && -f $recovery/$copy ]] || give_up "no recovery copy holds the unsaved changes"
[[ $(icons "$recovery/$copy") == 0 ]] || fail "the recovery copy holds $(icons "$recovery/$copy") icons, not the 0 left"
finish "damaged_files: ok"
