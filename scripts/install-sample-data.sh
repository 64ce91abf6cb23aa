#!/usr/bin/env bash
# Puts the packed sample icon family of the build into the user's stock icon folder when that
# folder is missing or empty (an installer does the same for real installations), so that a first
# start shows icon sets instead of an empty window. A folder that holds anything is left alone.
# The what's-new page is copied into the user's data folder when it is not there yet, and so is
# each of the program's colour palettes that the user's "Color Palettes" folder lacks (a palette
# of the same name there, the user's or an edited one, is never replaced).
# Usage: install-sample-data.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${QUILLORA_BUILD_DIR:-$here/build}}
source_root="$build/data/Stock Icons"

data_home=${XDG_DATA_HOME:-}
[[ $data_home == /* ]] || data_home=$HOME/.local/share
config_home=${XDG_CONFIG_HOME:-}
[[ $config_home == /* ]] || config_home=$HOME/.config
target="$data_home/Velmora/Quillora/Stock Icons"
# A stock icon folder chosen by the user wins over the default one.
config="$config_home/Velmora/Quillora.conf"
if [[ -f $config ]]; then
  stored=$(sed -n 's/^StockIconsRootPathname=//p' "$config" | head -n 1)
  [[ -n $stored ]] && target=$stored
fi

# The what's-new page lives in the user's data folder, like an installation leaves it.
pages="$data_home/Velmora/Quillora"
if [[ ! -f $pages/whatsnew.html ]]; then
  mkdir -p "$pages"
  cp "$here/data/pages/whatsnew.html" "$pages/whatsnew.html"
fi

palettes="$pages/Color Palettes"
mkdir -p "$palettes"
for palette in "$here"/data/palettes/*.vmpal; do
  [[ -e $palettes/$(basename "$palette") ]] || cp "$palette" "$palettes/"
done

if [[ ! -d $source_root ]] || [[ -z $(ls -A "$source_root" 2>/dev/null) ]]; then
  echo "sample data: no packed sample family in $source_root (build the target sample_family)" >&2
  exit 1
fi
if [[ -d $target ]] && [[ -n $(ls -A "$target" 2>/dev/null) ]]; then
  exit 0
fi
mkdir -p "$target"
cp -R "$source_root/." "$target/"
echo "sample data: the sample icon family is now in $target"
