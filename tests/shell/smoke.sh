#!/usr/bin/env bash
# The program as a user meets it, twice, on the (virtual) display of a fresh home folder:
#   1. first start: the main window appears, the data, cache and configuration folders and the
#      start-up keys exist; the window is moved and resized; the window manager's close request
#      ends the program with exit code 0 and the exit keys are written;
#   2. second start: the window comes back at the same place and size; a termination request
#      (end of session) also ends it with exit code 0;
#   3. the web view library (and the web engine under it) is loaded by the window, which shows
#      pages in a web view, and never by a command-line run, which must start quickly.
# Usage: smoke.sh QUILLORA WM_CLOSE
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait-window.sh"
program=$1
wm_close=$2
config=${XDG_CONFIG_HOME:-$HOME/.config}/Velmora/Quillora.conf
fail() { echo "smoke: $*"; [[ -n ${pid:-} ]] && kill -9 "$pid" 2>/dev/null; exit 1; }

# Starts the program and sets $pid and $window (the main window's X id).
start() {
  "$program" &
  pid=$!
  window=$(wait_for_window 'Velmora Quillora' "$pid")
  [[ -n $window ]] || fail "the main window \"Velmora Quillora\" did not appear"
}

# Waits for the program to end; fails unless it ends with exit code 0.
expect_exit_0() {
  wait_exit "$pid" "the program, after $1,"; local rc=$?
  ((rc != 124)) || fail "the program did not end after $1"
  [[ $rc == 0 ]] || fail "exit code $rc after $1"
  pid=
}

# Waits (at most QUILLORA_WAIT_SECONDS) until the process has used no processor time for a second:
# it has handled every event it had (four looks a quarter of a second apart see the same time).
wait_quiet() {  # pid
  local last= now quiet=0 end=$((SECONDS + QUILLORA_WAIT_SECONDS))
  while ((SECONDS < end)); do
    now=$(awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null) || return
    if [[ $now == "$last" ]]; then
      ((++quiet >= 4)) && return
    else
      quiet=0
    fi
    last=$now
    sleep 0.25
  done
}

has_key() { grep -q -- "$1" "$config" || fail "no \"$1\" in $config"; }
# The start-up keys are written while the window comes up: wait for each before it counts as missing.
start_key() { wait_until -- grep -q -- "$1" "$config"; has_key "$1"; }

start
grep -q 'libwx_gtk3u_webview' "/proc/$pid/maps" || fail "the main window did not load the web view library"
for folder in "${XDG_DATA_HOME:-$HOME/.local/share}/Velmora/Quillora/Stock Icons" \
              "${XDG_CACHE_HOME:-$HOME/.cache}/Velmora/Quillora/ImageCache" \
              "${XDG_DOCUMENTS_DIR:-$HOME/Documents}/Quillora Collections"; do
  wait_until -- test -d "$folder" || fail "missing folder $folder"
done
[[ $(stat -c %a "$config") == 600 ]] || fail "$config is not private (mode $(stat -c %a "$config"))"
for key in '^ScreenPPI=' '^perspective4_default=' '^ImageCache=' '^StockIconsRootPathname=' '^CustomIconsRootPathname='; do
  start_key "$key"
done
if [[ -n ${QUILLORA_SCREENSHOT:-} ]]; then import -window root "$QUILLORA_SCREENSHOT"; fi

xdotool windowmove "$window" 40 30
xdotool windowsize "$window" 1000 750
# The display has the new place and size; the toolkit takes them in its next layout pass, which a
# busy program (its start-up work on a loaded machine) holds back: wait until it has handled every
# event it had.
moved() { xdotool getwindowgeometry "$window" 2>/dev/null | grep -q 'Geometry: 1000x750'; }
wait_until -- moved || fail "the display did not take the new size"
wait_quiet "$pid"
"$wm_close" "$window" || fail "could not send the close request"
expect_exit_0 "the window manager's close request"
for key in '^IconDisplaySize=72' '^InkscapeExePathname=' '^CurrentOpenSaveDir=' '^perspective4=' \
           '^\[Persistent_Options/Window/frame\]' '^\[Persistent_Options/RecentColors\]'; do
  has_key "$key"
done

start
geometry=$(xdotool getwindowgeometry "$window")
grep -q 'Position: 40,30' <<<"$geometry" || fail "the window did not come back at 40,30: $geometry"
grep -q 'Geometry: 1000x750' <<<"$geometry" || fail "the window did not come back at 1000x750: $geometry"
kill -TERM "$pid"
expect_exit_0 "a termination request"
loaded=$(LD_DEBUG=files "$program" -h 2>&1 >/dev/null | grep -o 'file=lib[^ ]*' | sort -u)
grep -q 'libwx_gtk3u_core' <<<"$loaded" || fail "LD_DEBUG=files shows no libraries: $loaded"
if grep -E 'webview|webkit|javascriptcore' <<<"$loaded"; then fail "a command-line start loads the web engine"; fi
echo "smoke: two starts, folders and keys in place, geometry restored, both ends with exit code 0; the web engine loaded by the window only"
