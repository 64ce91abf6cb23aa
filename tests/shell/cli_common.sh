# Sourced by the tests that run the program from a script (cli_*.sh QUILLORA SAMPLE_COLLECTION
# STOCK_ROOT [MORE...], termination.sh, damaged_files.sh): their arguments, the failure count, the configuration
# that names the stock icon root, a run without any display, and the checks and ending they share.
# shellcheck shell=bash

program=$1 collection=$2 stock=$3
py=/usr/bin/python3
# The configuration store of the test's home folder.
config=$XDG_CONFIG_HOME/Velmora/Quillora.conf
# The font step's work folders live below it.
work_root=${XDG_DATA_HOME:-$HOME/.local/share}/Velmora/Quillora/Script

errors=0
fail() { echo "FAIL: $*"; errors=$((errors + 1)); }
# A failure the later checks build on: counted, and the test ends here.
give_up() {  # message
  fail "$*"
  finish "unreachable"
}

source "$(dirname "${BASH_SOURCE[0]}")/../support/tools-required.sh"
# True when the program is on PATH; where every tool is required (tools_required), a missing one is
# counted as a failure, naming it.
have_tool() {  # program
  command -v "$1" >/dev/null && return 0
  tools_required && fail "$1 is not installed"
  return 1
}

# The configuration holds the stock icon root and, when given, more lines (INI text).
cli_config() {  # [extra configuration text]
  mkdir -p "$(dirname "$config")"
  printf '[Folders]\nStockIconsRootPathname=%s\n%b' "$stock" "${1:-}" >"$config"
}

# No display: the runs must never need one. Then the configuration (see cli_config).
cli_setup() {  # [extra configuration text]
  unset DISPLAY WAYLAND_DISPLAY
  cli_config "${1:-}"
}

# Prints (up to five of) the temporary files and work folders left in the folders and the work root.
leftovers() {  # folder...
  find "$@" "$work_root" \( -name '*.part' -o -name '.quillora-*' -o -name 'run-*' \) 2>/dev/null | head -5
}

# The number of icons in a collection file.
icons() { xmllint --xpath 'count(/VelmoraIconCollection/Icon)' "$1"; }

# For the tests that drive the started program (they set $title, $window and $pid): prints the X id
# of a visible window with the common title other than the main window, a message box, waiting for
# it as long as the program runs (up to QUILLORA_WAIT_SECONDS).
message_box() {
  local id end=$((SECONDS + QUILLORA_WAIT_SECONDS))
  while ((SECONDS < end)); do
    id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -vx "$window" | head -n 1)
    [[ -n $id ]] && { echo "$id"; return; }
    kill -0 "$pid" 2>/dev/null || return
    sleep 0.1
  done
}

# Takes every icon out of the collection DOC that the start opened, by cutting them: the start-up
# timer opens it, which a busy machine may hold back, and a key reaches a command only once the
# window has enabled it for the selection. So Ctrl+A and Ctrl+X are sent to $window until the
# clipboard (read by the helper CLIPBOARD) holds every icon of DOC as the collection copies them,
# with their resource ids (a copy from the icon browser has none): then they have left the
# collection. The clipboard is read again before each new try: a cut the busy program answered
# late must not be followed by a cut of the collection now empty, which would put nothing on the
# clipboard. False when that never happened.
cut_opened_collection() {  # CLIPBOARD DOC
  local clipboard=$1 doc=$2
  cut_taken() {
    local text
    text=$("$clipboard" VMQLDataFormat 2>/dev/null) || return 1
    [[ $(grep -c '<Icon>' <<<"$text") == $(icons "$doc") && $text == *'<ResourceID>'* ]]
  }
  cut_all() {
    cut_taken && return 0
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key ctrl+a ctrl+x
    wait_until 5 -- cut_taken
  }
  wait_until -- cut_all
}

# Ends the test: exit 1 after failures (counted), else the message.
finish() {  # message
  if ((errors)); then
    echo "$errors failures"
    exit 1
  fi
  echo "$1"
  exit 0
}
