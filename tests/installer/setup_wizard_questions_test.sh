#!/usr/bin/env bash
# The windowed installer's questions, answered or cut short the way a user does it:
#   1. Escape on the question about another program's files in the way keeps them: nothing is
#      installed, and the run ends with exit code 1;
#   2. a signal (SIGTERM, SIGINT) while a question or dialog is open (the abort question of the copy
#      page, the files-in-the-way question, the folder-of-another-user question, the folder-error
#      message, the folder browser, the copy error dialog, the command-line help and its print
#      dialog) ends the run with exit code 1 at once (the time is printed; the test's bound,
#      QUILLORA_WAIT_SECONDS, only catches a run that does not end), with nothing installed and no
#      folder the wizard made left;
#   3. a confirmed Cancel ends with exit code 1;
#   4. a second run while one works says why in a window too.
# Usage: setup_wizard_questions_test.sh QUILLORA_SETUP_TEST
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait-window.sh"
setup=$1
base=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  rm -rf "$base"
}
trap cleanup EXIT
# Also from inside $(...): the message goes to the error output and the whole script ends.
trap 'exit 1' USR1
fail() { echo "setup_wizard_questions: $*" >&2; kill -USR1 $$; exit 1; }
unset QUILLORA_SETUP_TEST_SIGNAL_AT QUILLORA_SETUP_TEST_DISK_FULL QUILLORA_SETUP_TEST_STEPS \
      QUILLORA_SETUP_TEST_HOLD_AT
export GTK_THEME=Adwaita # no desktop dialogs that differ from machine to machine

case_no=0
fresh_home() {
  case_no=$((case_no + 1))
  home="$base/home$case_no"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
         XDG_CACHE_HOME="$home/.cache"
  mkdir -p "$home/Desktop"
  target="$home/Apps/Quillora"
}
# Starts the wizard (extra arguments and environment given); sets pid.
start() {
  "$@" > "$base/out" 2>&1 &
  pid=$!
  pids+=("$pid")
}
# The X id of the visible window titled exactly `1`, waiting up to QUILLORA_WAIT_SECONDS; fails
# naming it.
window() {
  local id
  id=$(wait_for_window "$1" "$pid")
  [[ -n $id ]] || fail "$where: no window \"$1\" within $QUILLORA_WAIT_SECONDS s (the run $(kill -0 "$pid" 2>/dev/null && echo runs || echo ended): $(cat "$base/out"))"
  echo "$id"
}
# Presses `2` in window `1` until a window titled `3` shows (a key sent before the window has the
# focus is lost); fails naming the window that did not come.
press_until() {
  local id
  for _ in $(seq 1 30); do
    xdotool windowfocus --sync "$1" 2>/dev/null
    xdotool key $2
    id=$(wait_for_window "$3" "$pid" 10)
    [[ -n $id ]] && { echo "$id"; return 0; }
  done
  fail "$where: $2 did not bring up \"$3\""
}
# Waits for the run to end, up to QUILLORA_WAIT_SECONDS (a run that has not ended by then hangs);
# sets code and elapsed (ms).
stopped() { ! kill -0 "$pid" 2>/dev/null; }
ended() {
  local start_ns
  start_ns=$(date +%s%N)
  wait_until -- stopped ||
    fail "$where: still running $QUILLORA_WAIT_SECONDS s later, windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
  wait "$pid"
  code=$?
  elapsed=$(( ($(date +%s%N) - start_ns) / 1000000 ))
}
# The wizard up to its destination page; sets dest.
to_destination() {
  local welcome info agreement
  welcome=$(window 'Velmora Installation - Welcome')
  info=$(press_until "$welcome" alt+n 'Velmora Installation - Product Information')
  agreement=$(press_until "$info" alt+n 'Velmora Installation - User License Agreement')
  # The agreement's check box takes the focus with Tab; space ticks it.
  dest=$(press_until "$agreement" "Tab space alt+n" 'Velmora Installation - Destination Folder')
}
nothing_installed() {
  [[ ! -e $target/quillora && ! -e $target/quillora-uninstall ]] || fail "$where: files were installed"
  ! grep -qs InstallDir "$XDG_CONFIG_HOME/Velmora/Installer/HKLM.ini" || fail "$where: an installation is recorded"
}

# 1. Escape on the files-in-the-way question keeps them.
fresh_home
where="Escape on the files-in-the-way question"
mkdir -p "$target/de"
echo "OTHER PROGRAM'S MANUAL" > "$target/usage.html"
echo other > "$target/de/quillora.mo"
start "$setup" -f "$target"
to_destination
question=$(press_until "$dest" alt+n 'Installation')
aborted=$(press_until "$question" Escape 'Velmora Installation - User Interrupted Installation')
[[ $(cat "$target/usage.html") == "OTHER PROGRAM'S MANUAL" && $(cat "$target/de/quillora.mo") == other ]] \
  || fail "$where: the other program's files were replaced"
nothing_installed
xdotool windowfocus --sync "$aborted" 2>/dev/null; xdotool key alt+f
ended
[[ $code == 1 ]] || fail "$where: exit code $code, not 1"

# 2. A signal with each question or dialog open.
open_question() {
  case $1 in
    abort) # the copy page held at its first file, then Cancel
      start env QUILLORA_SETUP_TEST_HOLD_AT=extract "$setup" -f "$target"
      to_destination
      copy=$(press_until "$dest" alt+n 'Velmora Installation - Installing...')
      press_until "$copy" "Tab space" 'Installation' >/dev/null ;; # Cancel, the page's one button
    files-in-the-way)
      mkdir -p "$target" && echo theirs > "$target/usage.html"
      start "$setup" -f "$target"
      to_destination
      press_until "$dest" alt+n 'Installation' >/dev/null ;;
    folder-of-another-user)
      mkdir -p "$base/open$case_no" && chmod 777 "$base/open$case_no"
      target="$base/open$case_no/Quillora"
      start "$setup" -f "$target"
      to_destination
      press_until "$dest" alt+n 'Installation' >/dev/null ;;
    folder-error) # a file where a folder must be made
      echo x > "$home/blocker"
      target="$home/blocker/Quillora"
      start "$setup" -f "$target"
      to_destination
      press_until "$dest" alt+n 'Installation' >/dev/null ;;
    folder-browser) # Browse..., the button after the folder's field
      start "$setup" -f "$target"
      to_destination
      press_until "$dest" "Tab space" 'Please choose a destination folder below:' >/dev/null ;;
    copy-error) # a folder where a file of the installation must go
      mkdir -p "$target/usage.html"
      start "$setup" -f "$target"
      to_destination
      press_until "$dest" alt+n 'ERROR : File copy' >/dev/null ;;
    help|print) # the welcome page's Command-line Help link, then its Print button
      start "$setup" -f "$target"
      welcome=$(window 'Velmora Installation - Welcome')
      help=
      for _ in $(seq 1 20); do
        xdotool mousemove --window "$welcome" 249 214 click 1 # where the link is on a 1400x1000 screen
        help=$(wait_for_window 'Velmora Installation - Command-line Help' "$pid" 10)
        [[ -n $help ]] && break
      done
      [[ -n $help ]] || fail "$where: a click on the link did not show the help"
      [[ $1 == print ]] && press_until "$help" alt+p 'Print' >/dev/null ;;
  esac
}
for question in abort files-in-the-way folder-of-another-user folder-error folder-browser copy-error help print; do
  for signal in TERM INT; do
    fresh_home
    where="SIG$signal with the $question question open"
    open_question "$question"
    kill -"$signal" "$pid"
    ended
    [[ $code == 1 ]] || fail "$where: exit code $code, not 1: $(cat "$base/out")"
    nothing_installed
    # The folders the destination page made go again.
    [[ $question != abort || ! -e $home/Apps ]] || fail "$where: the folders the wizard made stayed: $(find "$home/Apps")"
    echo "setup_wizard_questions: $where: exit $code after $elapsed ms"
  done
done

# 3. A confirmed Cancel.
fresh_home
where="a confirmed Cancel"
start "$setup" -f "$target"
welcome=$(window 'Velmora Installation - Welcome')
info=$(press_until "$welcome" alt+n 'Velmora Installation - Product Information')
confirm=$(press_until "$info" Escape ' Exit Installation')
xdotool windowfocus --sync "$confirm" 2>/dev/null; xdotool key Escape # Escape is "Exit Install" there
ended
[[ $code == 1 ]] || fail "$where: exit code $code, not 1"

# 4. A second run while one works: its reason in a window as well.
fresh_home
where="a second run beside a working one"
start env QUILLORA_SETUP_TEST_HOLD_AT=extract "$setup" -q -f "$target"
first=$pid
wait_until -- test -f "$XDG_CONFIG_HOME/Velmora/Installer/setup.lock" ||
  fail "$where: the first run took no lock within $QUILLORA_WAIT_SECONDS s"
start "$setup" -f "$target"
message=$(window 'Installation')
[[ $(cat "$base/out") == *"another installation"*"is running"* ]] || fail "$where: the error output says: $(cat "$base/out")"
xdotool windowfocus --sync "$message" 2>/dev/null; xdotool key Return
ended
[[ $code == 1 ]] || fail "$where: exit code $code, not 1"
kill -TERM "$first"
wait "$first"
echo "setup_wizard_questions: ok"
