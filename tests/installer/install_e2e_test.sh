#!/usr/bin/env bash
# A whole installation as a user meets it, in a fresh home folder:
#   1. `quillora-setup -q -s -f DIR` with no display installs the program (exec bits kept), the
#      uninstaller, the menu and desktop entries (desktop-file-validate passes on each) and the
#      collection document type (the user's MIME database knows ".vmicp"), the sample family and
#      the program's colour palettes;
#   2. the installed program starts on the (virtual) display and shows the sample family;
#   3. the uninstaller removes every listed file and nothing else: files the user put into the
#      program and data folders, and what Quillora itself wrote while it ran, stay;
#   4. a program folder blocked by a file ends the quiet installation with exit code 2.
# Usage: install_e2e_test.sh QUILLORA_SETUP
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait-window.sh"
setup=$1
work=$(mktemp -d)
pid=
cleanup() { [[ -n $pid ]] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "install_e2e: $*"; exit 1; }

data=${XDG_DATA_HOME:-$HOME/.local/share}
hklm=${XDG_CONFIG_HOME:-$HOME/.config}/Velmora/Installer/HKLM.ini
target="$work/Apps/Velmora Quillora"
mkdir -p "$HOME/Desktop"

# The installed-file list as the installer recorded it.
listed_files() {
  sed -n '/^\[SOFTWARE\\Velmora\\Quillora\\Files\]$/,/^\[/p' "$hklm" | sed -n 's/^File[0-9]*=sz://p'
}
# Every file below the home and work folders (the work folder may lie in the home: each once), except the MIME and menu caches the refresh tools
# rebuild and the cache folder (helper processes of the toolkit may still write there).
cache=${XDG_CACHE_HOME:-$HOME/.cache}
snapshot() {
  find "$HOME" "$work" \( -type f -o -type l \) \
    | grep -v -e "^$data/mime/[^p]" -e '/mimeinfo.cache$' -e "^$cache/" | sort -u
}

# 1. Quiet installation with no display at all.
env -u DISPLAY -u WAYLAND_DISPLAY "$setup" -q -s -f "$target" || fail "quiet installation exit code $?"
for program in quillora quillora-uninstall; do
  [[ -f $target/$program && -x $target/$program ]] || fail "$program is not an executable file"
done
mapfile -t listed < <(listed_files)
((${#listed[@]} > 0)) || fail "no installed-file list in $hklm"
for file in "${listed[@]}"; do [[ -e $file ]] || fail "listed but missing: $file"; done
while IFS= read -r -d '' file; do
  printf '%s\n' "${listed[@]}" | grep -qxF -- "$file" || fail "installed but not listed: $file"
done < <(find "$target" -type f -print0)

entries=("$data/applications/Velmora Software/Velmora Quillora (64-bit).desktop"
         "$data/applications/Velmora Software/Velmora Quillora Help.desktop"
         "$data/applications/Velmora Software/Uninstall or repair Velmora Quillora.desktop"
         "$HOME/Desktop/Velmora Quillora.desktop")
for entry in "${entries[@]}"; do
  [[ -f $entry ]] || fail "missing entry $entry"
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
  [[ -z $out ]] || fail "desktop-file-validate: $out"
done
printf '<?xml version="1.0"?>\n<VelmoraIconCollection/>\n' > "$work/set.vmicp"
type=$(xdg-mime query filetype "$work/set.vmicp")
[[ $type == application/x-velmora-quillora-collection ]] || fail "set.vmicp has the MIME type \"$type\""
# The icons: the program's and the document type's, in the user's hicolor theme, named by the
# entries and the MIME type, and found by GLib and GTK as a desktop finds them.
for entry in "${entries[@]:0:1}" "${entries[@]:2:2}"; do
  grep -qx 'Icon=velmora-quillora' "$entry" || fail "$entry names no program icon"
done
for size in 16 24 32 48 64 128 256; do
  for icon in apps/velmora-quillora mimetypes/application-x-velmora-quillora-collection; do
    png="$data/icons/hicolor/${size}x${size}/$icon.png"
    file "$png" | grep -q "PNG image data, $size x $size" || fail "no $size pixel icon $png"
  done
done
icons=$(gio info -a standard::icon "$work/set.vmicp")
[[ $icons == *application-x-velmora-quillora-collection* ]] || fail "gio gives the document the icons: $icons"
[[ $(xdg-mime query default application/x-velmora-quillora-collection) == *"Velmora Quillora (64-bit).desktop" ]] \
  || fail "no default application for the document type"
found=$(/usr/bin/python3 - "$data" <<'PY'
import sys, gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk
theme = Gtk.IconTheme.get_default()
for name in ("velmora-quillora", "application-x-velmora-quillora-collection"):
    info = theme.lookup_icon(name, 48, 0)
    print(info.get_filename() if info else "missing:" + name)
PY
)
[[ $found == *"$data/icons/hicolor/48x48/apps/velmora-quillora.png"*"$data/icons/hicolor/48x48/mimetypes/application-x-velmora-quillora-collection.png"* ]] \
  || fail "GTK's icon theme finds: $found"

# 2. The installed program on the display, with the installed sample family.
[[ -d "$data/Velmora/Quillora/Stock Icons/Quill Basics" ]] || fail "the sample family was not installed"
# The program's colour palettes, unchanged, in the user data folder's "Color Palettes".
shipped=("$QUILLORA_SOURCE_DIR"/data/palettes/*.vmpal)
((${#shipped[@]} >= 3)) || fail "no palettes in the sources"
for palette in "${shipped[@]}"; do
  cmp -s "$palette" "$data/Velmora/Quillora/Color Palettes/$(basename "$palette")" \
    || fail "palette $(basename "$palette") was not installed as shipped"
done
"$target/quillora" &
pid=$!
window=$(wait_for_window 'Velmora Quillora' "$pid")
[[ -n $window ]] || fail "the installed program showed no main window"
shown=
conf=${XDG_CONFIG_HOME:-$HOME/.config}/Velmora/Quillora.conf
# The program keeps a settings group for the family it loaded, and the thumbnails it draws land in
# the image cache.
family_drawn() {
  grep -qF '[IconSets/Quill\ Basics]' "$conf" 2>/dev/null &&
    [[ -n $(find "$cache/Velmora/Quillora/ImageCache" -type f 2>/dev/null | head -n 1) ]]
}
wait_until -- family_drawn && shown=1
if [[ -n ${QUILLORA_SCREENSHOT:-} ]]; then import -window root "$QUILLORA_SCREENSHOT"; fi
[[ -n $shown ]] || fail "the installed program did not load and draw the sample family"
kill -TERM "$pid"
wait_exit "$pid" "the installed program, sent SIGTERM," >/dev/null 2>&1
pid=

# 3. Uninstallation: the user's files stay, and so does everything not on the list.
echo mine > "$target/my notes.txt"
mkdir -p "$data/Velmora/Quillora/Color Palettes"
echo mine > "$data/Velmora/Quillora/Color Palettes/mine.vmpal"
before=$(snapshot)
"$target/quillora-uninstall" -q || fail "uninstaller exit code $?"
after=$(snapshot)
for file in "${listed[@]}"; do [[ ! -e $file && ! -L $file ]] || fail "not removed: $file"; done
expected=$(comm -23 <(echo "$before") <(printf '%s\n' "${listed[@]}" | sort))
[[ $after == "$expected" ]] || fail "the uninstaller changed other files: $(diff <(echo "$expected") <(echo "$after"))"
[[ $(cat "$target/my notes.txt") == mine ]] || fail "the user's file in the program folder is gone"
[[ ! -d "$data/applications/Velmora Software" ]] || fail "the emptied menu folder stayed"
type=$(xdg-mime query filetype "$work/set.vmicp")
[[ $type != application/x-velmora-quillora-collection ]] || fail "the MIME type is still registered"
grep -q 'Quillora' "$hklm" && fail "registry entries stayed: $(grep Quillora "$hklm")"

# 4. A program folder blocked by a file.
touch "$work/blocker"
env -u DISPLAY "$setup" -q -f "$work/blocker/Quillora" 2>/dev/null
rc=$?
[[ $rc == 2 ]] || fail "a folder blocked by a file gave exit code $rc, not 2"
echo "install_e2e: installed ${#listed[@]} files, program started, uninstalled them and nothing else"
