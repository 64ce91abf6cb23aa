#!/usr/bin/env bash
# quillora-uninstall under faults, over a recorded installation made by hand (program files, data
# files, the three menu entries, the document type's package, the uninstaller) in a fresh home:
#   1. interrupted (SIGINT or SIGTERM, sent by the uninstaller itself at its N-th step point, a
#      test hook) at every step: whatever is left stays recorded with the uninstaller and its menu
#      entry, and running the uninstaller again removes it all;
#   2. program files that cannot be removed (a read-only program folder): they stay recorded with
#      the uninstaller, it says so, and a later uninstallation finishes the removal;
#   3. killed outright (SIGKILL, while a test hook holds it) at each of its last steps (record,
#      menu entry, uninstaller, the note of the removal): what stays is removed by running the
#      uninstaller's menu entry, or the uninstaller when the entry has gone.
# Usage: uninstall_faults_test.sh QUILLORA_UNINSTALL
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait-window.sh"
uninstall=$1
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
fail() { echo "uninstall_faults: $*"; exit 1; }
unset QUILLORA_SETUP_TEST_SIGNAL_AT QUILLORA_SETUP_TEST_DISK_FULL QUILLORA_SETUP_TEST_STEPS \
      QUILLORA_SETUP_TEST_HOLD_AT

case_no=0
# A fresh home holding an installation; sets home, target, hklm, menu.
install_by_hand() {
  case_no=$((case_no + 1))
  home="$base/home$case_no"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
         XDG_CACHE_HOME="$home/.cache"
  target="$home/Apps/Quillora"
  local data="$XDG_DATA_HOME/Velmora/Quillora"
  menu="$XDG_DATA_HOME/applications/Velmora Software"
  hklm="$XDG_CONFIG_HOME/Velmora/Installer/HKLM.ini"
  mkdir -p "$target/de" "$data/Stock Icons/Family" "$menu" "$XDG_DATA_HOME/mime/packages" "$(dirname "$hklm")"
  local files=("$target/quillora" "$target/usage.html" "$target/de/quillora.mo"
               "$data/whatsnew.html" "$data/Stock Icons/Family/set.vmis"
               "$target/quillora-uninstall" "$XDG_DATA_HOME/mime/packages/velmora-quillora.xml"
               "$menu/Velmora Quillora (64-bit).desktop" "$menu/Velmora Quillora Help.desktop"
               "$menu/Uninstall or repair Velmora Quillora.desktop")
  local f i=0
  {
    printf '[SOFTWARE\\Velmora\\Quillora]\nInstallDir=sz:%s/\nAppDataDir=sz:%s/\n' "$target" "$data"
    printf '[SOFTWARE\\Velmora\\Quillora\\Files]\n'
    for f in "${files[@]}"; do
      [[ -e $f ]] || echo x > "$f"
      printf 'File%04d=sz:%s\n' $i "$f"
      i=$((i + 1))
    done
    printf '[SOFTWARE\\Classes\\Velmora.Quillora.1.Collection]\n=sz:Velmora Quillora Collection\n'
  } > "$hklm"
  install -m 755 "$uninstall" "$target/quillora-uninstall"
}
# Nothing of the installation left: no file outside the settings and the desktop's caches, and no
# record of it.
nothing_left() {
  local left
  left=$(cd "$home" && find . -mindepth 1 \( -path ./.cache -o -path ./.config -o -path ./.local/share/mime \
           -o -name mimeinfo.cache \) -prune -o -print | grep -v -x -e ./.local -e ./.local/share \
           -e ./.local/share/applications -e ./Apps)
  [[ -z $left ]] || fail "$1: left behind: $left"
  ! grep -q 'Velmora' "$hklm" 2>/dev/null || fail "$1: still registered: $(cat "$hklm")"
}

# 1. The step points of one uninstallation, then an interruption at each.
install_by_hand
steps_log="$base/steps"
QUILLORA_SETUP_TEST_STEPS=$steps_log "$target/quillora-uninstall" -q >/dev/null 2>&1 \
  || fail "the plain uninstallation exits $?"
nothing_left "a plain uninstallation"
mapfile -t steps < "$steps_log"
((${#steps[@]} >= 8)) || fail "only ${#steps[@]} step points"
for point in $(seq 1 ${#steps[@]}); do
  install_by_hand
  signal=INT
  (( point % 2 == 0 )) && signal=TERM
  where="interrupted (SIG$signal) at step $point (${steps[$((point - 1))]})"
  out=$(QUILLORA_SETUP_TEST_SIGNAL_AT="$point:$signal" "$target/quillora-uninstall" -q 2>&1)
  rc=$?
  if [[ $rc != 0 ]]; then
    [[ $rc == 1 ]] || fail "$where: exit code $rc: $out"
    [[ $out == *"interrupted"*"run \"$target/quillora-uninstall\" again"* ]] || fail "$where says: $out"
    [[ -x $target/quillora-uninstall ]] || fail "$where: the uninstaller is gone"
    [[ -f "$menu/Uninstall or repair Velmora Quillora.desktop" ]] || fail "$where: its menu entry is gone"
    grep -q 'InstallDir' "$hklm" || fail "$where: files stayed, the record did not"
    "$target/quillora-uninstall" -q >/dev/null 2>&1 || fail "$where: the second uninstallation exits $?"
  fi
  nothing_left "$where"
done

# 3. A kill at each of the last steps, then the menu entry or the uninstaller run again.
for hold in registration remove-last:1 remove-last:2 note; do
  install_by_hand
  entry="$menu/Uninstall or repair Velmora Quillora.desktop"
  printf '[Desktop Entry]\nType=Application\nName=Uninstall\nExec="%s"\n' "$target/quillora-uninstall" > "$entry"
  where="killed at $hold"
  log="$base/steps-$case_no"
  QUILLORA_SETUP_TEST_STEPS=$log QUILLORA_SETUP_TEST_HOLD_AT=$hold "$target/quillora-uninstall" -q >/dev/null 2>&1 &
  pid=$!
  name=${hold%%:*} count=1
  [[ $hold == *:* ]] && count=${hold##*:}
  at_step() { (( $(grep -cx "$name" "$log" 2>/dev/null) >= count )) || ! kill -0 "$pid" 2>/dev/null; }
  wait_until -- at_step
  (( $(grep -cx "$name" "$log") >= count )) || {
    kill -0 "$pid" 2>/dev/null || fail "$where: the uninstaller ended before the step"
    fail "$where: the step was not reached within $QUILLORA_WAIT_SECONDS s"
  }
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  if [[ -f $entry ]]; then
    # What the menu entry starts (it asks in a terminal; -q answers here).
    program=$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$entry")
    [[ -x $program ]] || fail "$where: the menu entry starts \"$program\", which is not there"
    out=$("$program" -q 2>&1) || fail "$where: the menu entry's uninstaller exits $?: $out"
  elif [[ -e $target/quillora-uninstall ]]; then
    out=$("$target/quillora-uninstall" -q 2>&1) || fail "$where: the uninstaller run again exits $?: $out"
  fi
  [[ ! -e $target/quillora-uninstall ]] || fail "$where: the uninstaller stayed"
  # Killed after everything went but the note: only the note (not a record) is left in the settings.
  [[ $hold == note ]] && sed -i '/^\[SOFTWARE\\Velmora\\Quillora Removal\]$/,/^$/d' "$hklm"
  nothing_left "$where"
done

# 2. Program files that cannot be removed: a read-only program folder.
install_by_hand
if [[ $(id -u) != 0 ]]; then
  chmod a-w "$target" "$target/de"
  out=$("$target/quillora-uninstall" -q 2>&1)
  rc=$?
  chmod u+w "$target" "$target/de"
elif unshare -m --propagation private true 2>/dev/null; then
  # The superuser writes anywhere: a read-only mount of the folder, in a namespace of its own.
  export target
  out=$(unshare -m --propagation private bash -c \
    'mount --bind -o ro "$target" "$target" && "$target/quillora-uninstall" -q 2>&1; echo "exit $?"')
  [[ $out =~ exit\ ([0-9]+)$ ]] && rc=${BASH_REMATCH[1]} || rc=
  out=${out%exit*}
else
  echo "uninstall_faults: no way to make a read-only folder here; skipped"
  echo "uninstall_faults: ok"
  exit 0
fi
[[ $rc == 1 ]] || fail "files that could not be removed: exit code $rc: $out"
[[ $out == *"could not remove \"$target/quillora\""* ]] || fail "the kept file is not named: $out"
[[ $out == *"stay recorded: run \"$target/quillora-uninstall\" again"* ]] || fail "nothing says what stays: $out"
[[ -f $target/quillora && -f $target/de/quillora.mo ]] || fail "the read-only folder lost files"
[[ ! -e $XDG_DATA_HOME/Velmora ]] || fail "the data files stayed"
[[ ! -e "$menu/Velmora Quillora (64-bit).desktop" ]] || fail "the program's menu entry stayed"
[[ -f "$menu/Uninstall or repair Velmora Quillora.desktop" ]] || fail "the uninstaller's menu entry is gone"
grep -qF "sz:$target/quillora" "$hklm" || fail "the files left are not recorded: $(cat "$hklm")"
! grep -qF "whatsnew.html" "$hklm" || fail "removed files are still recorded"
# Once the folder can be written again, the uninstaller finishes.
"$target/quillora-uninstall" -q >/dev/null 2>&1 || fail "the second uninstallation exits $?"
nothing_left "a read-only program folder, uninstalled twice"
echo "uninstall_faults: ok"
