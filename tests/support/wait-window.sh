# Sourced by the tests that drive a started program under Xvfb.
# wait_for_window NAME PID [TENTHS]: prints the X id of the first visible window whose title is
# exactly NAME, waiting up to TENTHS tenths of a second (150 unless given) and giving up early when
# the process PID has ended; prints nothing when no such window appeared.
wait_for_window() {
  local name=$1 pid=$2 tries=${3:-150} id=
  for _ in $(seq 1 "$tries"); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1)
    [[ -n $id ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$id"
}
