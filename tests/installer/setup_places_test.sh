#!/usr/bin/env bash
# quillora-setup and quillora-uninstall around the places they share with others, each case in a
# fresh home:
#   1. an uninstallation started while a reinstallation works, at ten delays from 0 to 3 s and once
#      with the reinstallation held after its registration: it waits for the installation (or the
#      installation finds it at work and touches nothing), and every pair ends in one consistent
#      state: nothing installed, or a whole recorded installation that its uninstaller removes;
#   2. a run killed outright (SIGKILL) as it is about to rename any rewritten file into place (a
#      test hook holds it there): the uninstaller, a menu entry, the document type's package and
#      the desktop link are each the old file or the new one, whole;
#   3. the installation's own names holding the user's files (the uninstaller's place, the desktop
#      link, the help entry, the MIME package): a quiet run refuses naming the file and leaves it;
#      a file an earlier installation recorded is replaced;
#   4. a program folder another user could change (a folder of theirs in a sticky folder, their
#      link, a folder others can write): a quiet run refuses naming it and writes nothing there,
#      also when that user makes the folder while the run is held between its check and its
#      making of the folder; also as a user other than the superuser where the system allows it;
#      The other folders it writes in (XDG_DATA_HOME, XDG_CONFIG_HOME) are refused the same way;
#   5. one installation stays removable: a second program folder is refused naming the installed
#      one (and the way out when its uninstaller was deleted), a repair with nothing recorded
#      installs nothing, an uninstallation killed at each of its last steps is finished by the
#      next installation into the same folder, and the data folder is no program folder;
#   6. an installation on a disk that is not mounted (a bind mount in a mount namespace of the
#      test's own, as the superuser): no run takes it for removed or moves its record, each says
#      where it is, and once the disk is back its uninstaller removes it whole.
# Usage: setup_places_test.sh QUILLORA_SETUP QUILLORA_SETUP_TEST QUILLORA_UNINSTALL_TEST
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait-window.sh"
setup=$1
setup_test=$2
uninstall_test=$3
base=$(mktemp -d)
chmod 755 "$base" # another user's runs below pass through it
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  rm -rf "$base"
}
trap cleanup EXIT
fail() { echo "setup_places: $*"; exit 1; }
unset QUILLORA_SETUP_TEST_SIGNAL_AT QUILLORA_SETUP_TEST_DISK_FULL QUILLORA_SETUP_TEST_STEPS \
      QUILLORA_SETUP_TEST_HOLD_AT

case_no=0
fresh_home() {
  case_no=$((case_no + 1))
  home="$base/home$case_no"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
         XDG_CACHE_HOME="$home/.cache"
  hklm="$XDG_CONFIG_HOME/Velmora/Installer/HKLM.ini"
  menu="$XDG_DATA_HOME/applications/Velmora Software"
  package="$XDG_DATA_HOME/mime/packages/velmora-quillora.xml"
  link="$home/Desktop/Velmora Quillora.desktop"
  mkdir -p "$home/Desktop"
  target="$home/Apps/Quillora"
}
install_quietly() { env -u DISPLAY -u WAYLAND_DISPLAY "$setup" -q -s -f "$target" "$@"; }
listed_files() {
  sed -n '/^\[SOFTWARE\\Velmora\\Quillora\\Files\]$/,/^\[/p' "$hklm" | sed -n 's/^File[0-9]*=sz://p'
}
# Nothing of an installation is left (its settings aside).
nothing_left() {
  local left
  left=$(cd "$home" && find . -mindepth 1 \( -path ./.config -o -path ./.cache -o -path ./.local/share/mime \) -prune \
           -o ! -type d ! -name mimeinfo.cache -print)
  [[ -z $left ]] || fail "$1: left behind: $left"
  [[ ! -e $package ]] || fail "$1: the document type stayed"
  ! grep -q 'InstallDir' "$hklm" 2>/dev/null || fail "$1: still recorded: $(cat "$hklm")"
}
# A whole recorded installation: every listed file there (the menu entries and the desktop link
# too), and the uninstaller runs.
whole_installation() {
  local file
  grep -q "InstallDir=sz:$target/" "$hklm" || fail "$1: no program folder recorded: $(cat "$hklm")"
  while IFS= read -r file; do
    [[ -e $file ]] || fail "$1: recorded but missing: $file"
  done < <(listed_files)
  [[ -x $target/quillora && -s $target/quillora-uninstall ]] || fail "$1: no program or uninstaller"
  [[ -f "$menu/Uninstall or repair Velmora Quillora.desktop" && -f $link ]] || fail "$1: entries missing"
  "$target/quillora-uninstall" --help >/dev/null || fail "$1: the uninstaller does not start"
}

# 1. An uninstallation while a reinstallation works.
fresh_home
install_quietly >/dev/null 2>&1 || fail "the first installation failed"
for delay in 0 0.33 0.67 1 1.33 1.67 2 2.33 2.67 3; do
  where="an uninstallation started ${delay}s into a reinstallation"
  install_quietly > "$base/install.out" 2>&1 &
  pid=$!
  pids+=("$pid")
  sleep "$delay" # the moment of the race, not a wait for a state
  "$target/quillora-uninstall" -q > "$base/uninstall.out" 2>&1
  urc=$?
  wait "$pid"
  irc=$?
  [[ $urc == 0 ]] || fail "$where: the uninstaller exits $urc: $(cat "$base/uninstall.out")"
  [[ $irc == 0 || ( $irc == 1 && $(cat "$base/install.out") == *"uninstallation"*"is running"* ) ]] \
    || fail "$where: the installer exits $irc: $(cat "$base/install.out")"
  if grep -q 'InstallDir' "$hklm" 2>/dev/null; then
    whole_installation "$where"
    "$target/quillora-uninstall" -q >/dev/null 2>&1 || fail "$where: the second uninstallation exits $?"
  fi
  nothing_left "$where"
  waited=
  grep -q 'waiting until' "$base/uninstall.out" && waited=", the uninstaller waited"
  echo "setup_places: $where: installer $irc, uninstaller $urc$waited"
  install_quietly >/dev/null 2>&1 || fail "$where: the next installation failed"
done

# The same at a known moment: the reinstallation held (a test hook) after its registration, before
# its menu entries and final record; the uninstallation waits, then the reinstallation is
# interrupted and rolls back, and the uninstallation removes the earlier installation whole.
log="$base/held-steps"
: > "$log"
QUILLORA_SETUP_TEST_STEPS=$log QUILLORA_SETUP_TEST_HOLD_AT=registered \
  env -u DISPLAY -u WAYLAND_DISPLAY "$setup_test" -q -s -f "$target" > "$base/install.out" 2>&1 &
pid=$!
pids+=("$pid")
wait_until -- grep -qx registered "$log" ||
  fail "the held reinstallation did not reach its registration within $QUILLORA_WAIT_SECONDS s"
"$target/quillora-uninstall" -q > "$base/uninstall.out" 2>&1 &
upid=$!
pids+=("$upid")
told_waiting() { grep -q 'waiting until' "$base/uninstall.out" || ! kill -0 "$upid" 2>/dev/null; }
wait_until -- told_waiting
grep -q 'waiting until' "$base/uninstall.out" || fail "an uninstallation during a held reinstallation did not wait: $(cat "$base/uninstall.out")"
kill -INT "$pid"
wait "$pid"
wait "$upid" || fail "the waiting uninstallation exits $?: $(cat "$base/uninstall.out")"
if grep -q 'InstallDir' "$hklm" 2>/dev/null; then
  whole_installation "an uninstallation that waited for a held reinstallation"
  "$target/quillora-uninstall" -q >/dev/null 2>&1 || fail "the second uninstallation after a held reinstallation exits $?"
fi
nothing_left "an uninstallation that waited for a held reinstallation"

# 2. A kill at each moment a rewritten file is about to be renamed into place (a test hook holds the
#    run there): the uninstaller, a menu entry, the MIME package and the desktop link are each the
#    old file or the new one, whole.
fresh_home
install_quietly >/dev/null 2>&1 || fail "the installation before the rename cases failed"
rewritten=("$target/quillora-uninstall" "$menu/Uninstall or repair Velmora Quillora.desktop" "$package" "$link")
for i in "${!rewritten[@]}"; do
  cp -p "${rewritten[$i]}" "$base/new$i"
  echo "a user's edit" >> "${rewritten[$i]}" # so that the old file and the new one differ
  cp -p "${rewritten[$i]}" "$base/old$i"
done
held=0
for n in $(seq 1 100); do
  for i in "${!rewritten[@]}"; do cp -p "$base/old$i" "${rewritten[$i]}"; done
  log="$base/replace-steps"
  : > "$log"
  QUILLORA_SETUP_TEST_STEPS=$log QUILLORA_SETUP_TEST_HOLD_AT=replace:$n \
    env -u DISPLAY -u WAYLAND_DISPLAY "$setup_test" -q -s -f "$target" >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  at_rename() { grep -qx replace "$log" || ! kill -0 "$pid" 2>/dev/null; }
  wait_until -- at_rename
  grep -qx replace "$log" || { wait "$pid"; break; } # the run ended: no rename number $n
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  held=$n
  for i in "${!rewritten[@]}"; do
    file=${rewritten[$i]}
    cmp -s "$file" "$base/old$i" || cmp -s "$file" "$base/new$i" \
      || fail "killed before rename $n: $file is neither the old file nor the new one ($(stat -c %s "$file") bytes)"
  done
  "$target/quillora-uninstall" --help >/dev/null || fail "killed before rename $n: the uninstaller does not start"
done
(( held >= 4 )) || fail "only $held renames of rewritten files were held"
install_quietly >/dev/null 2>&1 || fail "the installation after the rename cases failed"
left=$(find "$home" -name '*.new-??????')
[[ -z $left ]] || fail "new copies the killed runs left beside their files stayed after the next installation: $left"
for i in "${!rewritten[@]}"; do
  cmp -s "${rewritten[$i]}" "$base/new$i" || fail "the installation after the kills did not rewrite ${rewritten[$i]}"
done
# What the killed runs left beside the rewritten files goes with the uninstallation.
"$target/quillora-uninstall" -q >/dev/null 2>&1 || fail "the uninstallation after the rename cases exits $?"
nothing_left "the uninstallation after the rename cases"
echo "setup_places: a kill before each of $held renames left every rewritten file whole"

# 3. The installation's own names holding the user's files.
for own in quillora-uninstall desktop help package; do
  fresh_home
  case $own in
    quillora-uninstall) file="$target/quillora-uninstall" ;;
    desktop) file=$link ;;
    help) file="$menu/Velmora Quillora Help.desktop" ;;
    package) file=$package ;;
  esac
  mkdir -p "$(dirname "$file")"
  printf '[Desktop Entry]\nType=Application\nName=Mine\nExec=true\n' > "$file"
  cp "$file" "$base/mine"
  out=$(install_quietly 2>&1)
  rc=$?
  [[ $rc == 1 && $out == *"in the way"*"$file"* ]] || fail "a user's $own: exit code $rc: $out"
  cmp -s "$file" "$base/mine" || fail "a user's $own was changed"
  [[ ! -e $target/quillora ]] || fail "a user's $own: the installation went on"
  ! grep -q InstallDir "$hklm" 2>/dev/null || fail "a user's $own: an installation is recorded"
done
# A file an earlier installation recorded is the installation's own.
fresh_home
install_quietly >/dev/null 2>&1 || fail "an installation into a fresh home failed"
install_quietly >/dev/null 2>&1 || fail "a reinstallation over its own files failed"
whole_installation "a reinstallation"

# 4. A program folder another user could change. `nobody` is the other user.
fresh_home
sticky="$base/sticky"
mkdir -p -m 1777 "$sticky"
chmod 1777 "$sticky"
if [[ $(id -u) == 0 ]]; then
  other=nobody
  runuser -u nobody -- mkdir -m 777 "$sticky/Q2"
  mkdir -p "$base/rootfolder"
  runuser -u nobody -- ln -s "$base/rootfolder" "$sticky/Quillora"
  mkdir -p "$base/open" && chmod 777 "$base/open"
  for case in "Q2:belongs to another user" "Quillora:is a link of another user" "../open/Quillora:other users can write"; do
    folder="$sticky/${case%%:*}"
    out=$(env -u DISPLAY "$setup" -q -s -f "$folder" 2>&1)
    rc=$?
    [[ $rc == 2 && $out == *"not safe"*"${case#*:}"* ]] || fail "into $folder: exit code $rc: $out"
    [[ -z $(find "$base/rootfolder" "$sticky/Q2" -mindepth 1) ]] || fail "into $folder: files were written"
  done
  # The folders the menu entries, data and settings go to, given as another user's folder that
  # anyone may write: refused before anything is made there.
  runuser -u nobody -- mkdir -m 777 "$sticky/xdg"
  for variable in XDG_DATA_HOME XDG_CONFIG_HOME; do
    out=$(env -u DISPLAY "$variable=$sticky/xdg" "$setup" -q -s -f "$target" 2>&1)
    rc=$?
    [[ $rc == 2 && $out == *"not safe: the folder $sticky/xdg belongs to another user"* ]] \
      || fail "$variable in another user's folder: exit code $rc: $out"
    [[ -z $(ls -A "$sticky/xdg") && ! -e $target ]] || fail "$variable in another user's folder: files were written"
  done
  # The other user makes the missing folder while the run is held between its check of the folder
  # and its making of it: the folder that is there then is checked again, refused and left alone.
  log="$base/race-steps"
  : > "$log"
  QUILLORA_SETUP_TEST_STEPS=$log QUILLORA_SETUP_TEST_HOLD_AT=folder-checked QUILLORA_SETUP_TEST_RELEASE="$base/race-go" \
    env -u DISPLAY -u WAYLAND_DISPLAY "$setup_test" -q -s -f "$sticky/Q5" > "$base/race.out" 2>&1 &
  pid=$!
  pids+=("$pid")
  checked() { grep -qx folder-checked "$log" || ! kill -0 "$pid" 2>/dev/null; }
  wait_until -- checked
  grep -qx folder-checked "$log" || fail "the run did not stop after its folder check: $(cat "$base/race.out")"
  runuser -u nobody -- mkdir -m 777 "$sticky/Q5"
  touch "$base/race-go"
  wait "$pid"
  rc=$?
  [[ $rc == 2 && $(cat "$base/race.out") == *"not safe"*"belongs to another user"* ]] \
    || fail "a folder another user made meanwhile: exit code $rc: $(cat "$base/race.out")"
  [[ -d $sticky/Q5 && -z $(ls -A "$sticky/Q5") ]] || fail "the other user's folder was written into or removed"
  # As a user other than the superuser (nobody), with a folder and a link of yet another user.
  if setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$setup" 2>/dev/null; then
    nhome="$base/nobody-home"
    mkdir -p "$nhome/Desktop"
    chown -R 65534:65534 "$nhome"
    mkdir -p "$sticky/Q3" && chown 4242:4242 "$sticky/Q3" && chmod 755 "$sticky/Q3"
    ln -s "$nhome" "$sticky/Q4" && chown -h 4242:4242 "$sticky/Q4"
    as_nobody() {
      setpriv --reuid=65534 --regid=65534 --clear-groups env -u DISPLAY -u WAYLAND_DISPLAY HOME="$nhome" \
        XDG_CONFIG_HOME="$nhome/.config" XDG_DATA_HOME="$nhome/.local/share" XDG_CACHE_HOME="$nhome/.cache" \
        "$setup" -q -s -f "$1" 2>&1
    }
    for case in "$sticky/Q3:belongs to another user" "$sticky/Q4/Quillora:is a link of another user"; do
      out=$(as_nobody "${case%%:*}")
      rc=$?
      [[ $rc == 2 && $out == *"not safe"*"${case#*:}"* ]] || fail "as nobody into ${case%%:*}: exit code $rc: $out"
    done
    out=$(as_nobody "$sticky/mine/Quillora")
    rc=$?
    [[ $rc == 0 && -x $sticky/mine/Quillora/quillora ]] || fail "as nobody into a folder of its own: exit code $rc: $out"
    [[ $(stat -c %u "$sticky/mine/Quillora/quillora") == 65534 ]] || fail "as nobody: the files are not nobody's"
    echo "setup_places: as nobody: another user's folder and link refused, its own folder installed"
  else
    echo "setup_places: nobody cannot run the installer here (setpriv refused, or the build folder is closed to it);" \
         "the cases as nobody are skipped"
  fi
else
  echo "setup_places: not the superuser: only the folder others can write is tried"
  mkdir -p "$base/open" && chmod 777 "$base/open"
  out=$(env -u DISPLAY "$setup" -q -s -f "$base/open/Quillora" 2>&1)
  rc=$?
  [[ $rc == 2 && $out == *"not safe"*"other users can write"* ]] || fail "into a folder others can write: exit code $rc: $out"
  out=$(env -u DISPLAY XDG_DATA_HOME="$base/open/share" "$setup" -q -s -f "$target" 2>&1)
  rc=$?
  [[ $rc == 2 && $out == *"not safe: other users can write in the folder $base/open"* ]] \
    || fail "XDG_DATA_HOME in a folder others can write: exit code $rc: $out"
fi
[[ ! -e $base/open/Quillora ]] || fail "a refused folder was made"

# 5. One installation stays removable.
fresh_home
install_quietly >/dev/null 2>&1 || fail "the installation before a second folder failed"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$setup" -q -s -f "$home/B" 2>&1)
rc=$?
[[ $rc == 2 && $out == *"installed in \"$target/\""*"uninstall it first"* ]] || fail "a second folder: exit code $rc: $out"
[[ ! -e $home/B ]] || fail "the refused second folder was made"
whole_installation "an installation after a refused second folder"
# The data folder as the program folder: the run says so, rather than meeting its own lock.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$setup" -q -f "$XDG_DATA_HOME/Velmora/Quillora" 2>&1)
rc=$?
[[ $rc == 2 && $out == *"is the folder $XDG_DATA_HOME/Velmora/Quillora, where the installation keeps its own files"* ]] \
  || fail "the data folder as the program folder: exit code $rc: $out"
# With its uninstaller deleted by the user, the message names the repair that brings it back.
mv "$target/quillora-uninstall" "$base/uninstaller"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$setup" -q -s -f "$home/B" 2>&1)
rc=$?
[[ $rc == 2 && $out == *"uninstaller \"$target/quillora-uninstall\" is missing, repair it with \"quillora-setup -r $target/\""* ]] \
  || fail "a second folder, the first one's uninstaller deleted: exit code $rc: $out"
env -u DISPLAY "$setup" -r "$target/" >/dev/null 2>&1 || fail "the repair that brings the uninstaller back exits $?"
cmp -s "$target/quillora-uninstall" "$base/uninstaller" || fail "the repair did not bring the uninstaller back"
"$target/quillora-uninstall" -q >/dev/null 2>&1 || fail "the uninstallation after a refused second folder exits $?"
nothing_left "the uninstallation after a refused second folder"
out=$(env -u DISPLAY "$setup" -r "$target" 2>&1)
rc=$?
[[ $rc == 1 && $out == *"no installation of Velmora Quillora is recorded"* ]] || fail "a repair with nothing recorded: exit code $rc: $out"
[[ ! -e $target ]] || fail "a repair with nothing recorded made the program folder"
# An uninstallation killed outright at each of its last steps (the same uninstaller with the test
# hooks holds it there), then an installation into the same folder.
for hold in remove-last:1 remove-last:2 note; do
  fresh_home
  where="an installation after an uninstallation killed at $hold"
  install_quietly >/dev/null 2>&1 || fail "$where: the first installation failed"
  install -m 755 "$uninstall_test" "$target/quillora-uninstall"
  log="$base/steps-$case_no"
  QUILLORA_SETUP_TEST_STEPS=$log QUILLORA_SETUP_TEST_HOLD_AT=$hold "$target/quillora-uninstall" -q >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  name=${hold%%:*} count=1
  [[ $hold == *:* ]] && count=${hold##*:}
  at_step() { (( $(grep -cx "$name" "$log" 2>/dev/null) >= count )) || ! kill -0 "$pid" 2>/dev/null; }
  wait_until -- at_step
  (( $(grep -cx "$name" "$log") >= count )) || fail "$where: the uninstaller did not reach the step"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  out=$(install_quietly 2>&1)
  rc=$?
  [[ $rc == 0 && $out == *"finished the interrupted uninstallation of \"$target\""* ]] || fail "$where: exit code $rc: $out"
  whole_installation "$where"
  ! grep -q 'Quillora Removal' "$hklm" || fail "$where: the note of the removal stayed: $(cat "$hklm")"
  "$target/quillora-uninstall" -q >/dev/null 2>&1 || fail "$where: the uninstallation exits $?"
  nothing_left "$where, uninstalled"
done

# 6. An installation on a disk that is not mounted now.
unreachable_disk() {
  set -u
  fail() { echo "setup_places: $*"; exit 1; }
  mount --bind "$base/store" "$home/disk" || fail "the disk cannot be mounted"
  local disk="$home/disk/Quillora" out rc args record
  env -u DISPLAY -u WAYLAND_DISPLAY "$setup" -q -s -f "$disk" >/dev/null 2>&1 || fail "installing onto the disk exits $?"
  local files
  files=$(find "$base/store" -type f | wc -l)
  record=$(cat "$hklm")
  umount "$home/disk" || fail "the disk cannot be unmounted"
  for args in "-q -s -f $target" "-q -s" "-r $disk"; do
    # shellcheck disable=SC2086 # the home folder holds no blank
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$setup" $args 2>&1)
    rc=$?
    [[ $rc == "$([[ $args == -r* ]] && echo 1 || echo 2)" \
       && $out == *"installed in \"$disk/\", which cannot be reached now: \"$home/disk\" is not mounted"* \
       && $out == *"remove it with \"$disk/quillora-uninstall\""* ]] \
      || fail "with the disk not mounted, $args: exit code $rc: $out"
    [[ $(cat "$hklm") == "$record" ]] || fail "with the disk not mounted, $args changed the record: $(cat "$hklm")"
    echo "setup_places: with the disk not mounted, $args: exit code $rc"
  done
  [[ -z $(ls -A "$home/disk") && ! -e $target ]] || fail "runs with the disk not mounted wrote files"
  mount --bind "$base/store" "$home/disk" || fail "the disk cannot be mounted again"
  out=$("$disk/quillora-uninstall" -q 2>&1) || fail "the uninstaller once the disk is back exits $?: $out"
  [[ -z $(find "$base/store" -type f) ]] || fail "files stayed on the disk: $(find "$base/store" -type f)"
  umount "$home/disk"
  echo "setup_places: an installation of $files files on a disk that was not mounted was kept, then removed"
}
if [[ $(id -u) == 0 ]] && unshare -m --propagation private true 2>/dev/null; then
  fresh_home
  mkdir -p "$base/store" "$home/disk"
  export setup base home target hklm
  unshare -m --propagation private bash -c "$(declare -f unreachable_disk); unreachable_disk" \
    || fail "the case of the disk that is not mounted failed"
  nothing_left "the uninstallation once the disk was back"
else
  echo "setup_places: no mount namespace of its own here (not the superuser); the disk that is not mounted is skipped"
fi
echo "setup_places: ok"
