#!/usr/bin/env bash
# Ctrl-C or kill while the wizard shows its exit question: every window goes and the run ends as
# a confirmed Cancel does (exit 1, nothing installed) at once, instead of waiting on with no
# window left.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait-window.sh"
setup=$1
work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The X id of a visible window whose title matches, waiting up to QUILLORA_WAIT_SECONDS.
wait_window() {
  local id end=$((SECONDS + QUILLORA_WAIT_SECONDS))
  while ((SECONDS < end)); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Presses a key in a window until another window appears (a key sent before the window took the
# focus is lost); again only after ten seconds, so that a busy program's late answer to the first
# press is not followed by a second one.
press_until() {
  local window=$1 key=$2 title=$3 id end=$((SECONDS + QUILLORA_WAIT_SECONDS))
  while ((SECONDS < end)); do
    xdotool windowfocus --sync "$window" 2>/dev/null; xdotool key "$key"
    for _ in $(seq 1 100); do
      id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
      [[ -n $id ]] && { echo "$id"; return 0; }
      sleep 0.1
    done
  done
  return 1
}

for signal in TERM INT; do
  target="$work/$signal/Quillora"
  "$setup" -f "$target" 2>"$work/stderr" &
  pid=$!
  welcome=$(wait_window '^Velmora Installation - Welcome$') || fail "$signal: the wizard did not show"
  page=$(press_until "$welcome" alt+n '^Velmora Installation - Product Information$') \
    || fail "$signal: Next did not lead on"
  press_until "$page" Escape '^ Exit Installation$' >/dev/null || fail "$signal: the exit question did not show"
  kill -"$signal" "$pid"
  # The run ends within a few seconds on an idle machine; the bound only catches one that does not.
  end=$((SECONDS + QUILLORA_WAIT_SECONDS))
  while kill -0 "$pid" 2>/dev/null && ((SECONDS < end)); do sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "$signal: still running $QUILLORA_WAIT_SECONDS s after the signal, $(xdotool search --onlyvisible --name 'Velmora|Exit' 2>/dev/null | wc -l) windows showing"
  wait "$pid"
  code=$?
  pid=
  [[ $code -eq 1 ]] || fail "$signal: exit $code, not 1: $(cat "$work/stderr")"
  [[ ! -e $work/$signal ]] || fail "$signal: the interrupted wizard left files behind"
done
echo "OK"
