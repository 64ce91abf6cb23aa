#!/usr/bin/env bash
# One running instance per user, on the virtual display of a fresh home folder:
#   1. a second start with a document ends at once (exit code 255) and the first instance opens
#      the document; the socket and lock live in a private (0700) folder;
#   2. a second start with the same document still ends, and nothing is opened twice; one with a
#      name that is not UTF-8 says so on its error output and in a message of its own;
#   3. while the first instance shows a modal dialog (the preferences, F2) a second start is
#      refused: it says so on its error output and in a message of its own, ends once that is
#      answered, and its document is opened nowhere;
#   4. a first instance killed outright leaves its socket behind; the next start recovers it and
#      hands-over work again;
#   5. hostile clients of the same user (one announces a 4 GiB request and streams without end,
#      one sends a byte a second): both are cut off, the program's memory stays flat, and a normal
#      second start meanwhile still hands over its document at once.
#   6. names with a line break or a tab are handed over like any other; while the first instance
#      is stopped, a second start says on its error output and in a message that it got no answer,
#      and the first instance, once it runs again, does not open that document behind its back.
# The documents an instance opened are read back from its recent-file list at exit.
# Usage: single_instance.sh QUILLORA WM_CLOSE
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait-window.sh"
# A killed instance's window may stay on the display for a moment: only the new one counts.
QUILLORA_WINDOW_OF_PID=1
program=$1
wm_close=$2
config=${XDG_CONFIG_HOME:-$HOME/.config}/Velmora/Quillora.conf
folder=$XDG_RUNTIME_DIR/quillora
work=$(mktemp -d); trap 'rm -rf "$work"; [[ -n ${pid:-} ]] && kill -9 "$pid" 2>/dev/null' EXIT
fail() { echo "single_instance: $*"; exit 1; }

for name in a b c 'd ü' e; do
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<VelmoraIconCollection>\n  <Name>%s</Name>\n</VelmoraIconCollection>\n' \
    "$name" > "$work/$name.vmicp"
done

start_first() {
  QUILLORA_NO_WEBVIEW=1 "$program" &
  pid=$!
  window=$(wait_for_window 'Velmora Quillora' "$pid")
  kill -0 "$pid" 2>/dev/null || fail "the first instance ended early"
  [[ -n $window ]] || fail "the main window did not appear"
}

# Runs a second start and expects it to end on its own with exit code 255. It ends once the first
# instance has answered, and the first instance opens the document in the same step as it answers:
# a close request sent after this comes to it after the document is open.
second() {
  timeout 90 env QUILLORA_NO_WEBVIEW=1 "$program" "$@"
  local rc=$?
  [[ $rc == 255 ]] || fail "second start $* ended with $rc, not 255"
}

# Runs a second start that must say why it did nothing: on its error output and in a message of
# its own, which is answered with Return; then it ends with exit code 255.
# second_told WHAT TEXT1 TEXT2 ARGS...
second_told() {
  local what=$1 text1=$2 text2=$3 told notice= rc
  shift 3
  QUILLORA_NO_WEBVIEW=1 "$program" "$@" 2> "$work/told.err" &
  told=$!
  notice=$(wait_for_window 'Velmora Quillora' "$told")
  [[ -n $notice ]] || { kill -9 "$told" 2>/dev/null; fail "$what showed no message"; }
  grep -qF -- "$text1" "$work/told.err" && grep -qF -- "$text2" "$work/told.err" ||
    { kill -9 "$told" 2>/dev/null; fail "$what said nothing of it on its error output: $(cat "$work/told.err")"; }
  xdotool windowfocus --sync "$notice" 2>/dev/null; xdotool key Return  # through the keyboard, to the focus
  wait_exit "$told" "$what, after its message was answered,"; rc=$?
  [[ $rc == 255 ]] || fail "$what ended with $rc, not 255"
}

close_first() {
  "$wm_close" "$window" || fail "could not send the close request"
  wait_exit "$pid" "the first instance, asked to close,"
  local rc=$?
  pid=
  ((rc != 124)) || fail "the first instance did not end"
}

recent_has() { grep -qF -- "$1" "$config"; }

# 1 and 2
start_first
[[ $(stat -c %a "$folder") == 700 ]] || fail "$folder is not private"
[[ -S $folder/quillora ]] || fail "no socket $folder/quillora"
second "$work/a.vmicp"
second "$work/a.vmicp"
second "$work/d ü.vmicp"
second   # no document: only raises the window
latin1=$(printf '%s/caf\xe9.vmicp' "$work")
cp "$work/a.vmicp" "$latin1"
second_told "a second start with a name that is not UTF-8" "cannot be read" "caf\\xE9.vmicp" "$latin1"
close_first
recent_has "$work/a.vmicp" || fail "the first instance did not open a.vmicp"
recent_has "$work/d ü.vmicp" || fail "a path outside ASCII did not arrive unchanged"
[[ $(grep -cF -- "$work/a.vmicp" "$config") == 1 ]] || fail "a.vmicp is listed twice"
[[ -e $folder/quillora ]] && fail "the socket stayed after a normal end"

# 3: refused behind a modal dialog
start_first
# F2 is pressed again while the preferences have not shown: a key sent before the window took the
# focus is lost.
preferences() { xdotool search --all --pid "$pid" --onlyvisible --name '^Preferences$' 2>/dev/null | head -n 1; }
press_f2() {
  [[ -n $(preferences) ]] && return 0
  xdotool windowfocus --sync "$window" 2>/dev/null; xdotool key F2
  wait_until 3 -- shown
}
shown() { [[ -n $(preferences) ]]; }
gone() { [[ -z $(preferences) ]]; }
wait_until -- press_f2 || fail "F2 did not open the preferences"
sheet=$(preferences)
second_told "a second start behind a modal dialog" "busy" "\"$work/b.vmicp\" was not opened" "$work/b.vmicp"
"$wm_close" "$sheet" || fail "could not close the preferences"
wait_until -- gone || fail "the preferences did not close"
close_first
recent_has "$work/b.vmicp" && fail "a document was opened behind a modal dialog"

# 4: a killed run leaves its socket; the next first instance recovers
start_first
kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=
[[ -S $folder/quillora ]] || fail "expected the killed run's socket to stay"
start_first
second "$work/c.vmicp"
close_first
recent_has "$work/c.vmicp" || fail "hand-over failed after a stale socket"
# 5: hostile clients while a normal second start hands over its document
start_first
# What a hand-over takes on this machine now, without hostile clients.
t0=$(date +%s%N)
second
baseline=$(( ($(date +%s%N) - t0) / 1000000 ))
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
before=$(rss)
/usr/bin/python3 - "$folder/quillora" "$work/hostile.ready" > "$work/hostile" <<'PY' &
import socket, struct, sys, threading, time
path = sys.argv[1]
results = {}
connected = threading.Barrier(3, timeout=60)
def flood():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(path)
    connected.wait()
    sent = 0
    try:
        # A framed exchange as a generic IPC layer speaks it: connect to the topic, then an
        # execute request whose length field announces 4 GiB.
        s.sendall(b'\x0a' + struct.pack('<I', 8) + b'quillora' + b'\x01\x01' + struct.pack('<I', 0xFFFFFFFF))
        chunk = b'x' * 65536
        while sent < (64 << 20):
            sent += s.send(chunk)
    except OSError:
        pass
    results['flood'] = sent
def trickle():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(path)
    connected.wait()
    start = time.monotonic()
    # A connect frame whose topic length has no zero byte, then one byte a second.
    trickle_bytes = b'\x0a\x08\x01\x01\x01' + b'a' * 20
    try:
        for byte in trickle_bytes:
            if time.monotonic() - start >= 15:
                break
            s.send(bytes([byte]))
            s.settimeout(1.0)
            try:
                if s.recv(1) == b'':
                    break  # closed by the program
            except socket.timeout:
                pass
    except OSError:
        pass
    results['trickle'] = time.monotonic() - start
threads = [threading.Thread(target=flood), threading.Thread(target=trickle)]
for t in threads: t.start()
connected.wait()
with open(sys.argv[2], 'w') as ready:
    ready.write('connected\n')
for t in threads: t.join()
print(results['flood'], '%.1f' % results['trickle'])
PY
hostile=$!
# Both hostile clients are connected before the second start.
wait_until -- test -s "$work/hostile.ready" || fail "the hostile clients did not connect"
t0=$(date +%s%N)
second "$work/e.vmicp"
elapsed=$(( ($(date +%s%N) - t0) / 1000000 ))
# A hand-over that waited for the byte-a-second client would take its whole 15 s; a busy machine
# varies a start by a few seconds.
(( elapsed < baseline + 10000 )) || fail "the hand-over took $elapsed ms beside hostile clients ($baseline ms without)"
wait_exit "$hostile" "the hostile clients" || fail "the hostile clients could not connect"
read -r flooded trickled < "$work/hostile"
(( flooded < 16 * 1024 * 1024 )) || fail "the program read $flooded bytes of one request"
[[ ${trickled%.*} -lt 10 ]] || fail "a client sending a byte a second stayed connected ${trickled} s"
after=$(rss)
(( after - before < 32 * 1024 )) || fail "memory grew from $before KiB to $after KiB"
echo "single_instance: hostile clients: $flooded bytes taken before the cut, slow client dropped after ${trickled} s, hand-over $elapsed ms ($baseline ms without), RSS $before -> $after KiB"
close_first
recent_has "$work/e.vmicp" || fail "the hand-over beside hostile clients failed"

# 6: control characters in the name; a first instance that does not answer
for name in $'new\nline' $'tab\tname' f; do cp "$work/a.vmicp" "$work/$name.vmicp"; done
start_first
for name in $'new\nline' $'tab\tname'; do
  timeout 60 env QUILLORA_NO_WEBVIEW=1 "$program" "$work/$name.vmicp" 2> "$work/control.err"
  rc=$?
  [[ $rc == 255 ]] || fail "a second start with ${name@Q} ended with $rc, not 255: $(cat "$work/control.err")"
  grep -q '^Quillora:' "$work/control.err" && fail "a second start with ${name@Q} was not handed over: $(cat "$work/control.err")"
done
kill -STOP "$pid"
second_told "a second start while the first instance is stopped" "did not answer in time" \
  "\"$work/f.vmicp\" was not opened" "$work/f.vmicp"
kill -CONT "$pid"
close_first
# The recent-file list keeps a line break and a tab as \n and \t.
recent_has "$work/new\\nline.vmicp" || fail "a name with a line break was not opened"
recent_has "$work/tab\\tname.vmicp" || fail "a name with a tab was not opened"
recent_has "$work/f.vmicp" && fail "a document whose second start got no answer was opened later"
echo "single_instance: ok"
