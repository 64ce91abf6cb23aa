# Sourced by the command-line run tests (cli_*.sh QUILLORA SAMPLE_COLLECTION STOCK_ROOT): their
# arguments, the failure count, a run without any display on a configuration that names the stock
# icon root, and the checks and ending they share.
# shellcheck shell=bash

program=$1 collection=$2 stock=$3
py=/usr/bin/python3
# The font step's work folders live below it.
work_root=${XDG_DATA_HOME:-$HOME/.local/share}/Velmora/Quillora/Script

errors=0
fail() { echo "FAIL: $*"; errors=$((errors + 1)); }

# No display: the runs must never need one. The configuration holds the stock icon root and, when
# given, more lines (INI text).
cli_setup() {  # [extra configuration text]
  unset DISPLAY WAYLAND_DISPLAY
  mkdir -p "$XDG_CONFIG_HOME/Velmora"
  printf '[Folders]\nStockIconsRootPathname=%s\n%b' "$stock" "${1:-}" >"$XDG_CONFIG_HOME/Velmora/Quillora.conf"
}

# Prints (up to five of) the temporary files and work folders left in the folders and the work root.
leftovers() {  # folder...
  find "$@" "$work_root" \( -name '*.part' -o -name '.quillora-*' -o -name 'run-*' \) 2>/dev/null | head -5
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
