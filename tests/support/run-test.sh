#!/usr/bin/env bash
# Runs one test with a fresh HOME and XDG folders, so no test touches a real user's files, and a
# temporary folder of its own (TMPDIR) inside that home, so no two test runs on one machine meet
# in the shared one.
# Usage: run-test.sh headless|display COMMAND [ARGS...]
set -u
mode=$1; shift
home=$(mktemp -d "${TMPDIR:-/tmp}/quillora-test-home.XXXXXX")
trap 'rm -rf "$home"' EXIT
export HOME=$home
export XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache
export XDG_RUNTIME_DIR=$home/runtime XDG_DOCUMENTS_DIR=$home/Documents TMPDIR=$home/tmp
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_DOCUMENTS_DIR" "$TMPDIR"
# Tests that run a step as another user (the installer's) make folders of their own below TMPDIR
# that the other user must pass through: the home and TMPDIR may be passed, not listed.
chmod 0711 "$home" "$TMPDIR"
mkdir -m 0700 -p "$XDG_RUNTIME_DIR"
# The update check never reaches the outside from a test: a local port where nothing listens.
export QUILLORA_UPDATE_SERVER=https://127.0.0.1:9
export LC_ALL=${QUILLORA_TEST_LOCALE:-C.UTF-8}
# A test asked to run in a locale that is not installed would run in the C locale and pass for the
# wrong reason.
if [[ -n ${QUILLORA_TEST_LOCALE:-} ]] && LC_ALL=$QUILLORA_TEST_LOCALE locale 2>&1 >/dev/null | grep -q .; then
  echo "run-test: the locale $QUILLORA_TEST_LOCALE (QUILLORA_TEST_LOCALE) is not installed" \
    "(scripts/setup.sh generates the locales of the interface languages)" >&2
  exit 1
fi
# No GTK accessibility bus or settings daemon under test.
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
# Sanitizer builds: ignore the caches system libraries never free.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(dirname "$0")/lsan.supp:print_suppressions=0}
if [[ $mode == display ]]; then
  # A virtual display of the test's own. Xvfb picks a free display number itself (-displayfd), so
  # tests started together never end up on one server, as they could with xvfb-run's guess of a
  # free number. Only clients holding the test's cookie may connect. -noreset: an X server resets
  # when its last client leaves and drops every client still connecting at that moment, so a test
  # program starting while a short client (a window search, this script's own check) leaves would
  # lose its display.
  export XAUTHORITY=$home/.Xauthority
  cookie=$(mcookie)
  touch "$home/.xvfb-auth" "$XAUTHORITY"
  chmod 0600 "$home/.xvfb-auth" "$XAUTHORITY"
  xauth -q -f "$home/.xvfb-auth" add :0 . "$cookie"
  numbers=$home/.xvfb-display
  xvfb=
  trap 'if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; fi; rm -rf "$home"' EXIT
  # Starts Xvfb and sets $xvfb and $display; false when it reported no number.
  start_display() {
    : >"$numbers"
    # QUILLORA_TEST_SCREEN (e.g. 1280x720) runs a test on another screen size.
    Xvfb -displayfd 3 -auth "$home/.xvfb-auth" -nolisten tcp -noreset \
      -screen 0 "${QUILLORA_TEST_SCREEN:-1280x1024}x24" 3>"$numbers" 2>"$home/.xvfb-log" &
    xvfb=$!
    for _ in $(seq 1 300); do
      [[ -s $numbers ]] && break
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.05
    done
    display=$(head -n1 "$numbers" 2>/dev/null)
    [[ -n $display ]]
  }
  stop_display() { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; xvfb=; }
  # The number Xvfb reports must lead to it: a client given that number reaches whichever server
  # listens on the number's abstract socket, which may be another one (one in another mount
  # namespace, say, whose socket file and lock this machine's /tmp does not show). So connect with
  # the test's cookie first and, when that fails, take another server.
  tries=3
  for try in $(seq 1 "$tries"); do
    if ! start_display; then
      echo "run-test: the virtual display did not start (try $try of $tries)" >&2
      cat "$home/.xvfb-log" >&2
      stop_display
      continue
    fi
    xauth -q -f "$XAUTHORITY" add ":$display" . "$cookie"
    if xdpyinfo -display ":$display" >/dev/null 2>"$home/.xdpyinfo-err"; then
      break
    fi
    echo "run-test: display :$display does not accept the test's cookie (try $try of $tries):" \
      "$(head -c 300 "$home/.xdpyinfo-err")" >&2
    xauth -q -f "$XAUTHORITY" remove ":$display"
    stop_display
    display=
  done
  if [[ -z $xvfb ]]; then
    echo "run-test: no virtual display of the test's own after $tries tries" >&2
    exit 1
  fi
  export DISPLAY=:$display
  # QUILLORA_TEST_WINDOW_MANAGER=openbox runs the test on a desktop as users have one: windows get
  # title bars and frames, and a window manager places them. The test starts once the window
  # manager has taken the screen (it names itself on the root window).
  wm=
  if [[ -n ${QUILLORA_TEST_WINDOW_MANAGER:-} ]]; then
    if ! command -v "$QUILLORA_TEST_WINDOW_MANAGER" >/dev/null; then
      echo "run-test: the window manager $QUILLORA_TEST_WINDOW_MANAGER is not installed (scripts/setup.sh installs openbox)" >&2
      exit 1
    fi
    "$QUILLORA_TEST_WINDOW_MANAGER" --sm-disable >"$home/.wm-log" 2>&1 &
    wm=$!
    trap 'if [[ -n $wm ]]; then kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; fi; if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; fi; rm -rf "$home"' EXIT
    deadline=$((SECONDS + ${QUILLORA_WAIT_SECONDS:-60}))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
      if ! kill -0 "$wm" 2>/dev/null || ((SECONDS > deadline)); then
        echo "run-test: the window manager $QUILLORA_TEST_WINDOW_MANAGER did not take the screen" >&2
        cat "$home/.wm-log" >&2
        exit 1
      fi
      sleep 0.05
    done
  fi
  "$@"
  status=$?
  if (( status != 0 )); then
    # What the display server said, only where the display itself failed the test: it ended, or
    # it no longer takes a connection. Otherwise its log holds nothing of the failure, only the
    # normal trace of the display numbers it skipped ("_XSERVTransSocketUNIXCreateListener ...
    # failed", "server already running"), which reads as a lost display.
    lost=
    if ! kill -0 "$xvfb" 2>/dev/null; then
      lost="the virtual display has ended"
    elif ! xdpyinfo -display ":$display" >/dev/null 2>"$home/.xdpyinfo-err"; then
      lost="the virtual display :$display refuses connections: $(head -c 300 "$home/.xdpyinfo-err")"
    fi
    if [[ -n $lost ]]; then
      echo "run-test: $lost" >&2
      if [[ -s $home/.xvfb-log ]]; then
        echo "run-test: the virtual display's log:" >&2
        cat "$home/.xvfb-log" >&2
      fi
    fi
  fi
  exit "$status"
else
  "$@"
fi
