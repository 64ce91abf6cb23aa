#!/usr/bin/env bash
# Starts the program on the (virtual) display, waits for its main window, asks it to close the
# way a session end does, and checks that it exits with code 0.
set -u
program=$1
"$program" &
pid=$!
found=0
for _ in $(seq 1 100); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Velmora Quillora"'; then found=1; break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [[ $found != 1 ]]; then
  echo "smoke: the main window \"Velmora Quillora\" did not appear"
  kill -9 "$pid" 2>/dev/null
  exit 1
fi
if [[ -n ${QUILLORA_SCREENSHOT:-} ]]; then import -window root "$QUILLORA_SCREENSHOT"; fi
kill -TERM "$pid"
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "smoke: the program did not end after the close request"; kill -9 "$pid"; exit 1; fi
wait "$pid"; rc=$?
echo "smoke: window shown, program ended with exit code $rc"
exit $rc
