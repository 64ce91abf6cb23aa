# Sourced by the tests that drive a started program under Xvfb, and by the script tests that wait
# for a state: every wait has a bound far above what an idle machine needs (a machine loaded by
# other builds holds a program back for many seconds), so it ends only a wait that would never end.
# QUILLORA_WAIT_SECONDS (60 unless set) is that bound.
# shellcheck shell=bash
: "${QUILLORA_WAIT_SECONDS:=60}"

# wait_until [SECONDS] -- COMMAND [ARGS...]: true as soon as COMMAND succeeds (tried every tenth
# of a second), false when it has not within SECONDS (QUILLORA_WAIT_SECONDS unless given).
wait_until() {
  local limit=$QUILLORA_WAIT_SECONDS
  if [[ $1 != -- ]]; then limit=$1; shift; fi
  shift
  local end=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS >= end)) && return 1
    sleep 0.1
  done
}

# wait_exit PID WHAT [SECONDS]: waits for the child process PID to end and returns its exit code.
# When it has not ended within SECONDS (QUILLORA_WAIT_SECONDS unless given) it is killed, the
# error output says "WHAT did not end within N s", and the code is 124.
wait_exit() {
  local pid=$1 what=$2 limit=${3:-$QUILLORA_WAIT_SECONDS}
  local end=$((SECONDS + limit))
  while kill -0 "$pid" 2>/dev/null; do
    if ((SECONDS >= end)); then
      echo "$what did not end within $limit s: killed as hung" >&2
      kill -9 "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      return 124
    fi
    sleep 0.1
  done
  wait "$pid"
}

# wait_for_window NAME PID [SECONDS]: prints the X id of the first visible window whose title is
# exactly NAME, waiting up to SECONDS (QUILLORA_WAIT_SECONDS unless given) and giving up early when
# the process PID has ended; prints nothing when no such window appeared. With
# QUILLORA_WINDOW_OF_PID=1 only a window of the process PID itself counts (its _NET_WM_PID), not
# one a program ended a moment ago left on the display for a while.
wait_for_window() {
  local name=$1 pid=$2 limit=${3:-$QUILLORA_WAIT_SECONDS} id= end
  local -a own=()
  [[ ${QUILLORA_WINDOW_OF_PID:-} == 1 ]] && own=(--all --pid "$pid")
  end=$((SECONDS + limit))
  while :; do
    id=$(xdotool search "${own[@]}" --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1)
    [[ -n $id ]] && break
    kill -0 "$pid" 2>/dev/null || break
    ((SECONDS >= end)) && break
    sleep 0.1
  done
  echo "$id"
}
