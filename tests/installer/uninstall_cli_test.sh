#!/bin/sh
# quillora-uninstall from the outside, over a recorded installation made by hand: it acts only for
# the folder it runs from, never without -q when it cannot ask, and then removes the listed files.
set -u
uninstall="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

target="$work/Quillora"
mkdir -p "$target/de" "$work/elsewhere"
cp "$uninstall" "$target/quillora-uninstall"
cp "$uninstall" "$work/elsewhere/quillora-uninstall"
echo x > "$target/quillora"
echo x > "$target/de/quillora.mo"
echo mine > "$target/mine.txt"
hklm="${XDG_CONFIG_HOME:-$HOME/.config}/Velmora/Installer/HKLM.ini"
mkdir -p "$(dirname "$hklm")"
cat > "$hklm" <<INI
[SOFTWARE\\Velmora\\Quillora]
InstallDir=sz:$target/
[SOFTWARE\\Velmora\\Quillora\\Files]
File0000=sz:$target/quillora
File0001=sz:$target/de/quillora.mo
File0002=sz:$target/quillora-uninstall
INI

"$uninstall" --bogus >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown argument must exit 2"
"$work/elsewhere/quillora-uninstall" -q 2>/dev/null
[ $? -eq 2 ] || fail "an uninstaller outside the recorded folder must exit 2"
"$target/quillora-uninstall" </dev/null 2>/dev/null
[ $? -eq 2 ] || fail "without -q and without a terminal it must not act"
[ -f "$target/quillora" ] || fail "files removed without being asked to"

"$target/quillora-uninstall" -q || fail "quiet uninstall exit code $?"
[ ! -e "$target/quillora" ] && [ ! -e "$target/de" ] && [ ! -e "$target/quillora-uninstall" ] \
  || fail "listed files or their emptied folder stayed"
[ "$(cat "$target/mine.txt")" = mine ] || fail "the user's file is gone"
grep -q Quillora "$hklm" && fail "the installation is still recorded"
"$target/../elsewhere/quillora-uninstall" -q 2>/dev/null
[ $? -eq 2 ] || fail "a second uninstall finds nothing: exit 2"
echo "ok"
