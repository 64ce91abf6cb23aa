#!/usr/bin/env bash
# Each damaged settings file meets the started program on a desktop with a window manager, in a
# fresh home folder, and the program ends cleanly with exit code 0 after it, each way a user ends
# it:
#   1. the start says what it did to the file, the user answers with Return, and closes the main
#      window with the window manager's close request;
#   2. the same file again, answered, and File > Quit chosen from the menu with the keyboard;
#   3. the same file again, and the start's own end right after its first idle time
#      (QUILLORA_REPORT_FIRST_IDLE=1), which comes while the message is still open: the message
#      box, a child of the main window, must end before the main window goes.
# Each time the file as it was is kept aside under a name of its own (".unreadable", then
# ".unreadable-2", ...): a later start's keeps the earlier ones whole. No sanitizer report and no
# abort of the C library on standard error. A file the start reads as it is (an empty one) is
# said nothing of and ended the same ways.
# Keys go through the keyboard device (XTEST) to the window that holds the focus, as a user's do;
# a key sent to a named window arrives as a synthetic event, which the toolkit ignores whenever
# the focus is on one of the window's own child windows.
# QUILLORA_TEST_PROGRAM names another build of the program to run (a sanitizer build, say). The
# window manager is the one the test's display has (QUILLORA_TEST_WINDOW_MANAGER), else openbox;
# QUILLORA_TEST_BARE_DISPLAY=1 runs the cases on the bare display.
# Usage: damaged_settings.sh QUILLORA WM_CLOSE
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait-window.sh"
program=${QUILLORA_TEST_PROGRAM:-$1} wm_close=$2
py=/usr/bin/python3
config=$XDG_CONFIG_HOME/Velmora/Quillora.conf
title='Velmora Quillora'  # the main window's and the message boxes' title
# The window of an instance that ended a moment ago may stay on the display for a while.
QUILLORA_WINDOW_OF_PID=1
work=$(mktemp -d)
wm=
trap 'rm -rf "$work"; [[ -n ${pid:-} ]] && kill -9 "$pid" 2>/dev/null; [[ -n $wm ]] && kill "$wm" 2>/dev/null' EXIT
errors=0
fail() { echo "FAIL: $*"; errors=$((errors + 1)); }

# The window manager, up before the first window.
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
if [[ ${QUILLORA_TEST_BARE_DISPLAY:-} != 1 ]] && ! wm_up; then
  openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm=$!
  wait_until -- wm_up || { echo "FAIL: the window manager did not start: $(cat "$work/wm.log")"; exit 1; }
fi

# The damaged files: name, then the command that writes it to $1.
write_case() {  # name file
  case $1 in
    repeated-group) printf '[Options]\nA=1\n[Options]\nB=2\n' >"$2" ;;
    latin1-13-bytes) printf '[Notes]\nk=\xe9\xe9\n' >"$2" ;;
    unnamed-values) printf '[Folders\nCustomIconsRootPathname=/\n[[[[\n]]]]\n=\n==\n' >"$2" ;;
    # Larger than a settings file is read (1 MiB), and a Latin-1 file under it whose text in
    # UTF-8 is over it: both are set aside whole.
    too-large) "$py" -c 'import sys; open(sys.argv[1], "w").write("[a]\nv=" + "x" * (1 << 20))' "$2" ;;
    latin1-past-the-bound-in-utf8)
      "$py" -c 'import sys; open(sys.argv[1], "wb").write(b"[Notes]\nk=" + b"\xe9" * 600000 + b"\n")' "$2" ;;
    # The same in many short values, as a long-used settings file holds them.
    latin1-many-values-past-the-bound-in-utf8)
      "$py" -c 'import sys; open(sys.argv[1], "wb").write(b"[Notes]\n" + b"".join(b"k%d=" % i + b"\xe9" * 60 + b"\n" for i in range(11000)))' "$2" ;;
    empty) : >"$2" ;;
  esac
}
cases=(repeated-group latin1-13-bytes unnamed-values too-large latin1-past-the-bound-in-utf8
  latin1-many-values-past-the-bound-in-utf8 empty)
said_of() { [[ $1 != empty ]]; }  # the start says something of the file

# The main window and the message box share the title: the box is the one that belongs to a
# window (WM_TRANSIENT_FOR), the main window the one that does not.
titled_windows() {  # transient|main
  local id
  for id in $(xdotool search --all --pid "$pid" --onlyvisible --name "^$title\$" 2>/dev/null); do
    if xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id'; then
      [[ $1 == transient ]] && echo "$id"
    else
      [[ $1 == main ]] && echo "$id"
    fi
  done
}
message_box() { titled_windows transient | head -n 1; }
closed() { ! xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -qx "$1"; }
# Where the focus is: the active window, the X focus, and the program's windows with their titles.
focus_state() {
  local id
  echo -n "active $(xdotool getactivewindow 2>/dev/null), focus $(xdotool getwindowfocus -f 2>/dev/null), main $window, box $box; windows:"
  for id in $(xdotool search --all --pid "$pid" --onlyvisible --name '' 2>/dev/null); do
    echo -n " $id '$(xdotool getwindowname "$id")'"
  done
}
# Gives the window the focus: through the window manager when there is one, else directly.
focus() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null; }
press_return() {  # box: Return, again while it stays open (a key sent before it took the focus is lost)
  closed "$1" && return 0
  focus "$1"; xdotool key Return
  wait_until 2 -- closed "$1"
}
menu_open() { xdotool search --all --pid "$pid" --onlyvisible --name '' 2>/dev/null |
  while read -r id; do xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null; done | grep -q POPUP_MENU; }
ended() { ! kill -0 "$pid" 2>/dev/null; }
choose_quit() {  # File > Quit with the keyboard: Alt+F opens the menu, Q chooses "Quit"
  ended && return 0
  focus "$window"; xdotool key alt+f
  wait_until 3 -- menu_open && xdotool key q
  wait_until 5 -- ended
}
# The end of a run: exit code 0, nothing on standard error of a crash or a sanitizer, and a
# settings file the next start reads (at most 1 MiB).
ended_cleanly() {  # what [SECONDS]
  local limit=${2:-$QUILLORA_WAIT_SECONDS}
  # A program that does not end: what it shows and where its main thread waits, before it goes.
  if ! wait_until "$limit" -- ended; then
    echo "$1: the program has not ended: $(focus_state)"
    command -v gdb >/dev/null && gdb -p "$pid" -batch -ex 'thread apply 1 bt 30' 2>/dev/null | grep '^#'
  fi
  wait_exit "$pid" "the program ($1)" 1; local rc=$?
  pid=
  [[ $rc == 0 ]] || fail "$1: exit code $rc: $(head -c 3000 "$work/stderr")"
  grep -E -q 'AddressSanitizer|LeakSanitizer|runtime error|free\(\)|double free|Aborted' "$work/stderr" &&
    fail "$1: $(head -c 3000 "$work/stderr")"
  local size
  size=$(stat -c %s "$config" 2>/dev/null) && ((size > 1048576)) && fail "$1: the settings file was written with $size bytes"
}

# Starts the program on the file as it was and answers what the start says of it: false when the
# main window did not come.
start_and_answer() {  # what
  cp "$work/original" "$config"
  QUILLORA_NO_WEBVIEW=1 "$program" 2>"$work/stderr" &
  pid=$!
  window=$(wait_for_window "$title" "$pid")
  main_seen() { window=$(titled_windows main | head -n 1); [[ -n $window ]]; }
  [[ -n $window ]] && wait_until -- main_seen
  if [[ -z $window ]]; then
    fail "$1: the main window did not appear: $(head -c 3000 "$work/stderr")"
    kill -9 "$pid" 2>/dev/null; pid=
    return 1
  fi
  box=
  box_seen() { box=$(message_box); [[ -n $box ]]; }
  if said_of "$name"; then
    wait_until -- box_seen || fail "$1: nothing was said of the settings file"
    [[ -n $box ]] && { wait_until -- press_return "$box" || fail "$1: the message box would not close ($(focus_state))"; }
  fi
}
# The files kept aside after the n-th start: the n names ".unreadable", ".unreadable-2", ... each
# holding the file as it was.
kept_aside() {  # what n
  local i suffix
  said_of "$name" || return 0
  for ((i = 1; i <= $2; i++)); do
    suffix=.unreadable; ((i > 1)) && suffix+=-$i
    cmp -s "$config$suffix" "$work/original" || fail "$1: the file as it was is not kept aside whole as $suffix"
  done
}

for name in "${cases[@]}"; do
  before=$errors
  rm -f "$config" "$config".unreadable*
  mkdir -p "$(dirname "$config")"
  write_case "$name" "$work/original"

  # 1. Answered, then closed by the window manager.
  if start_and_answer "$name, closed by the window manager"; then
    "$wm_close" "$window" || fail "$name: could not send the close request"
    ended_cleanly "$name, answered and closed by the window manager"
  fi
  kept_aside "$name" 1

  # 2. Answered, then File > Quit.
  if start_and_answer "$name, File > Quit"; then
    wait_until -- choose_quit || fail "$name: File > Quit did not end the program"
    ended_cleanly "$name, answered and ended by File > Quit"
  fi
  kept_aside "$name" 2

  # 3. The same file again; the start ends itself at its first idle time.
  cp "$work/original" "$config"
  QUILLORA_NO_WEBVIEW=1 QUILLORA_REPORT_FIRST_IDLE=1 "$program" >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  ended_cleanly "$name, ended at the first idle time" $((2 * QUILLORA_WAIT_SECONDS))  # a whole start, and its end
  grep -qx 'first-idle' "$work/stdout" || fail "$name: the start did not reach its first idle time"
  kept_aside "$name" 3
  ((errors == before)) &&
    echo "$name: three ends with exit code 0; kept aside: $(cd "$(dirname "$config")" && ls Quillora.conf.unreadable* 2>/dev/null | tr '\n' ' ')"
done
kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; wm=
if ((errors)); then
  echo "$errors failures"
  exit 1
fi
echo "damaged_settings: ok"
