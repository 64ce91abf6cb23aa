#!/usr/bin/env bash
# quillora-setup under faults, each case in a fresh home folder:
#   1. a quiet installation and a reinstallation interrupted (SIGINT or SIGTERM, sent by the
#      installer itself at its N-th step point, a test hook) at every step between its phases
#      and at two file steps: afterwards either the state before the run is back exactly
#      (nothing, or the earlier installation byte for byte) and the run failed, or the
#      installation is complete and its uninstaller removes exactly what is there; never a
#      hidden staging or backup folder left;
#   2. a full disk (injected) while extracting, writing the uninstaller, the settings or the menu
#      entries: exit 1, the message says the disk is full, and the state before the run is back;
#   3. a relative program folder is taken from the working folder;
#   4. a program folder that is a link is recorded as the folder it leads to;
#   5. a repair into a folder other than the installed one is refused, naming that one;
#   6. a program folder whose name holds blanks (also at the ends of its parts), quotes, "$", a
#      backtick, backslashes, the other characters a shell or an Exec line reserves and letters
#      beyond ASCII gets menu and desktop entries that desktop-file-validate accepts and from which
#      `gio launch` (GLib's reading, as the desktop's menus) starts the program and the uninstaller
#      (in a terminal) in their folder; one whose name holds "%" (which GLib cannot start from) or
#      is not UTF-8 is refused with exit code 2 and nothing is made;
#   7. the user's own "Stock Icons" folder linked to another place is followed; a link that is
#      not the user's is refused with a message that says so.
# Usage: setup_faults_test.sh QUILLORA_SETUP
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait-window.sh"
setup=$1
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
fail() { echo "setup_faults: $*"; exit 1; }
unset QUILLORA_SETUP_TEST_SIGNAL_AT QUILLORA_SETUP_TEST_DISK_FULL QUILLORA_SETUP_TEST_STEPS \
      QUILLORA_SETUP_TEST_HOLD_AT

case_no=0
# A fresh home with its XDG folders and a desktop folder; sets home, data, target.
fresh_home() {
  case_no=$((case_no + 1))
  home="$base/home$case_no"
  mkdir -p "$home/Desktop"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
         XDG_CACHE_HOME="$home/.cache"
  data="$XDG_DATA_HOME"
  target="$home/Apps/Quillora"
  hklm="$XDG_CONFIG_HOME/Velmora/Installer/HKLM.ini"
}
source "$(dirname "${BASH_SOURCE[0]}")/home_state.sh"
no_staging() {
  local left
  left=$(find "$home" -name '.setup-*' 2>/dev/null)
  [[ -z $left ]] || fail "$1: staging or backup folders left: $left"
}
install_quietly() { env -u DISPLAY -u WAYLAND_DISPLAY "$setup" -q -s -f "$target" "$@"; }

# The step points of one run, to interrupt at.
fresh_home
steps_log="$base/steps"
QUILLORA_SETUP_TEST_STEPS=$steps_log install_quietly || fail "the plain run failed"
mapfile -t steps < "$steps_log"
((${#steps[@]} > 10)) || fail "only ${#steps[@]} step points"
# Every point that is not a single file's, and two of the file points: one early in the
# extraction and one among the moves (every file point of a kind leaves the same kind of state;
# each point costs two whole runs).
points=()
files=0
for i in "${!steps[@]}"; do [[ ${steps[$i]} == extract || ${steps[$i]} == move ]] && files=$((files + 1)); done
stride=$(( files / 2 + 1 ))
n=0
for i in "${!steps[@]}"; do
  name=${steps[$i]}
  if [[ $name == extract || $name == move ]]; then
    n=$((n + 1))
    (( n % stride == 1 || stride == 1 )) || continue
  fi
  points+=($((i + 1)))
done

interrupted=0 completed=0
for kind in install reinstall; do
  for point in "${points[@]}"; do
    fresh_home
    if [[ $kind == reinstall ]]; then
      install_quietly 2>/dev/null || fail "the first installation failed"
      echo mine > "$target/my notes.txt"
    fi
    before=$(state)
    signal=INT
    (( point % 2 == 0 )) && signal=TERM
    out=$(QUILLORA_SETUP_TEST_SIGNAL_AT="$point:$signal" install_quietly 2>&1)
    rc=$?
    where="$kind interrupted (SIG$signal) at step $point (${steps[$((point - 1))]})"
    no_staging "$where"
    after=$(state)
    if [[ $after == "$before" ]]; then
      [[ $rc != 0 ]] || fail "$where: nothing changed, yet exit code 0"
      interrupted=$((interrupted + 1))
      continue
    fi
    # Not rolled back: then it must be a whole, recorded installation the uninstaller removes.
    [[ $rc == 0 ]] || fail "$where: exit code $rc, and the state changed: $(diff <(echo "$before") <(echo "$after"))"
    [[ -x $target/quillora-uninstall ]] || fail "$where: installed without an uninstaller"
    "$target/quillora-uninstall" -q >/dev/null 2>&1 || fail "$where: the uninstaller failed ($?)"
    no_staging "$where, uninstalled"
    # What may stay: the desktop folder, the settings, the user's own file and its folders.
    left=$(state | grep -v -e '\./Desktop$' -e '\./\.config' -e 'Apps/Quillora/my notes.txt' \
                         -e '\./Apps$' -e '\./Apps/Quillora$')
    [[ -z $left ]] || fail "$where: the uninstaller left: $left"
    completed=$((completed + 1))
  done
done
echo "setup_faults: ${#points[@]} points x 2: $interrupted rolled back, $completed completed and uninstalled"

# 2. A full disk at each place that writes.
for place in extract uninstaller settings entries; do
  for kind in install reinstall; do
    fresh_home
    [[ $kind == reinstall ]] && { install_quietly 2>/dev/null || fail "first installation failed"; }
    before=$(state)
    out=$(QUILLORA_SETUP_TEST_DISK_FULL=$place install_quietly 2>&1)
    rc=$?
    [[ $rc == 1 ]] || fail "$kind with a full disk at $place: exit code $rc ($out)"
    [[ $out == *"the disk is full"* ]] || fail "$kind with a full disk at $place says: $out"
    no_staging "$kind, full disk at $place"
    after=$(state)
    [[ $after == "$before" ]] || fail "$kind with a full disk at $place changed: $(diff <(echo "$before") <(echo "$after"))"
  done
done
# A real small disk, where the system allows mounting one.
fresh_home
small="$home/small"
mkdir -p "$small"
if mount -t tmpfs -o size=2m tmpfs "$small" 2>/dev/null; then
  out=$(install_quietly -f "$small/Quillora" 2>&1)
  rc=$?
  files=$(find "$small" -mindepth 1 | head -n 3)
  umount "$small"
  [[ $rc == 1 && $out == *"the disk is full"* ]] || fail "a 2 MB disk: exit code $rc: $out"
  [[ -z $files ]] || fail "a 2 MB disk kept: $files"
fi

# 3. A relative program folder.
fresh_home
(cd "$home" && env -u DISPLAY "$setup" -q -f relq >/dev/null 2>&1) || fail "relative folder: exit code $?"
grep -qxF "InstallDir=sz:$home/relq/" "$hklm" || fail "relative folder recorded as: $(grep InstallDir "$hklm")"
grep -q "^Exec=\"$home/relq/quillora\"" "$data/applications/Velmora Software/Velmora Quillora (64-bit).desktop" \
  || fail "the menu entry does not start $home/relq/quillora"
"$home/relq/quillora-uninstall" -q || fail "uninstalling the relative installation: $?"
[[ ! -e $home/relq ]] || fail "the relative installation stayed: $(ls -A "$home/relq")"

# 4. A program folder that is a link.
fresh_home
mkdir -p "$home/real"
ln -s "$home/real" "$home/linked"
env -u DISPLAY "$setup" -q -f "$home/linked" >/dev/null 2>&1 || fail "linked folder: exit code $?"
grep -qxF "InstallDir=sz:$home/real/" "$hklm" || fail "linked folder recorded as: $(grep InstallDir "$hklm")"
"$home/linked/quillora-uninstall" -q || fail "uninstalling through the link: exit code $?"
[[ -z $(ls -A "$home/real" 2>/dev/null) ]] || fail "files left in the linked folder: $(ls -A "$home/real")"

# 5. A repair somewhere else.
fresh_home
install_quietly 2>/dev/null || fail "installation for the repair failed"
record=$(grep -v '^$' "$hklm")
out=$(env -u DISPLAY "$setup" -r "$home/Other" 2>&1)
rc=$?
[[ $rc == 1 ]] || fail "a repair into another folder: exit code $rc"
[[ $out == *"$target"* ]] || fail "the refusal does not name the installed folder: $out"
[[ ! -e $home/Other ]] || fail "the refused repair wrote into $home/Other"
[[ $(grep -v '^$' "$hklm") == "$record" ]] || fail "the refused repair changed the record"
env -u DISPLAY "$setup" -r "$target" >/dev/null 2>&1 || fail "a repair of the installed folder: exit code $?"

# 6. Folder names in menu and desktop entries.
fresh_home
odd="$home/Apps/ Q \"x\" 'y' \$z \`w\` \\s \\ ;=#[]~&*?()<>| é€😀 "
env -u DISPLAY "$setup" -q -s -f "$odd" >/dev/null 2>&1 || fail "a folder with an unusual name: exit code $?"
entries=("$data/applications/Velmora Software/"*.desktop "$home/Desktop/"*.desktop)
(( ${#entries[@]} >= 4 )) || fail "the unusual folder got only ${#entries[@]} entries: ${entries[*]}"
for entry in "${entries[@]}"; do
  # It exits with 0 on text that is not UTF-8 too, with a warning.
  out=$(desktop-file-validate "$entry" 2>&1) && [[ $out != *error* && $out != *warning* ]] \
    || fail "desktop-file-validate rejects $entry: $out"
done
# What the entries start, started the way the desktop's menus start them (GLib): the program and
# the uninstaller are stand-ins that note their path, folder and arguments; the uninstaller's
# terminal is a stand-in too.
mv "$odd/quillora" "$base/quillora" && mv "$odd/quillora-uninstall" "$base/quillora-uninstall"
for program in quillora quillora-uninstall; do
  printf '#!/bin/sh\nprintf "%%s|%%s|%%s\\n" "$0" "$PWD" "$*" >> "%s/launched"\n' "$base" > "$odd/$program"
  chmod 755 "$odd/$program"
done
mkdir -p "$base/terminal"
printf '#!/bin/sh\nwhile [ $# -gt 0 ] && [ "$1" != -e ]; do shift; done\nshift\nexec "$@"\n' > "$base/terminal/xterm"
chmod 755 "$base/terminal/xterm"
menu="$data/applications/Velmora Software"
# Entry, program, its folder and argument, separated by tabs (the folder's name holds a "|").
launches=("$menu/Velmora Quillora (64-bit).desktop"$'\t'"$odd/quillora"$'\t'"$odd"$'\t'"$home/c.vmicp"
          "$home/Desktop/Velmora Quillora.desktop"$'\t'"$odd/quillora"$'\t'"$odd"$'\t'
          "$menu/Uninstall or repair Velmora Quillora.desktop"$'\t'"$odd/quillora-uninstall"$'\t'"$odd"$'\t')
touch "$home/c.vmicp"
for launch in "${launches[@]}"; do
  IFS=$'\t' read -r entry program folder argument <<< "$launch"
  rm -f "$base/launched"
  # shellcheck disable=SC2086 # no argument, or one without blanks
  out=$(PATH="$base/terminal:$PATH" gio launch "$entry" $argument 2>&1) || fail "gio launch $entry: $out"
  wait_until -- test -s "$base/launched" || true
  [[ $(cat "$base/launched" 2>/dev/null) == "$program|$folder|$argument" ]] \
    || fail "gio launch $entry started \"$(cat "$base/launched" 2>/dev/null)\", not \"$program|$folder|$argument\""
done
mv "$base/quillora" "$odd/quillora" && mv "$base/quillora-uninstall" "$odd/quillora-uninstall"
"$odd/quillora-uninstall" -q >/dev/null 2>&1 || fail "uninstalling the unusual folder: exit code $?"
for name in $'Q\xe9:not UTF-8' 'Q%20x:holds "%"' 'Q%f:holds "%"' 'Q%%:holds "%"'; do
  fresh_home
  folder="$home/Apps/${name%%:*}"
  out=$(env -u DISPLAY "$setup" -q -s -f "$folder" 2>&1)
  rc=$?
  [[ $rc == 2 && $out == *"${name#*:}"* ]] || fail "the folder name ${name%%:*}: exit code $rc: $out"
  [[ ! -e $home/Apps ]] || fail "the folder name ${name%%:*}: folders were made: $(find "$home/Apps")"
  [[ -z $(find "$home" -name '*.desktop') ]] || fail "the folder name ${name%%:*}: entries were written"
done

# 7. The user's own linked "Stock Icons" folder, on another file system where there is one.
fresh_home
elsewhere=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d -p "$base")
mkdir -p "$data/Velmora/Quillora"
ln -s "$elsewhere" "$data/Velmora/Quillora/Stock Icons"
install_quietly >/dev/null 2>&1 || { rm -rf "$elsewhere"; fail "a linked Stock Icons folder: exit code $?"; }
found=$(find "$elsewhere" -type f | wc -l)
"$target/quillora-uninstall" -q >/dev/null 2>&1
rc=$?
left=$(find "$elsewhere" -type f | wc -l)
rm -rf "$elsewhere"
((found > 0)) || fail "nothing was installed into the linked Stock Icons folder"
[[ $rc == 0 && $left == 0 ]] || fail "the uninstaller (exit code $rc) left $left files in the linked folder"
# A link that is not the user's own (possible to make only with the right to give it away).
if [[ $(id -u) == 0 ]]; then
  fresh_home
  mkdir -p "$data/Velmora/Quillora" "$home/other"
  ln -s "$home/other" "$data/Velmora/Quillora/Stock Icons"
  chown -h 65534 "$data/Velmora/Quillora/Stock Icons"
  out=$(install_quietly 2>&1)
  rc=$?
  [[ $rc == 1 ]] || fail "a foreign link: exit code $rc"
  [[ $out == *"Stock Icons is a link that is not your own"* ]] || fail "a foreign link says: $out"
  [[ -z $(ls -A "$home/other") ]] || fail "files were written through a foreign link"
  [[ ! -e $target ]] || fail "the failed run left the program folder"
fi
echo "setup_faults: ok"
