#!/usr/bin/env bash
# quillora-setup across runs and against the limits of the system, each case in a fresh home:
#   1. a run killed outright (SIGKILL while a test hook holds it) as it extracts or moves files,
#      into a fresh and into an earlier installation: the next installation removes the run's
#      hidden work folders and says so, the program starts and shows its sets, and after the
#      uninstallation nothing of either is left; the uninstaller alone clears them as well;
#   2. two runs at once (the first held by a test hook until the second has ended), into one
#      folder, into two folders of one home and into one folder from two homes: the first
#      installs, the second says that another installation is running and touches nothing;
#   3. a home on small disks of sizes around the end of a run: the run completes, recording every
#      file it left (the desktop link too), or fails saying the disk is full and leaves the home
#      as it was;
#   4. a file-size limit (ulimit -f): the run fails saying so and leaves nothing;
#   5. a program folder that cannot be made (a file in its way, a read-only parent): exit code 2
#      and a message saying why;
#   6. the installer users get ignores the test hooks' variables.
# Mounts happen in a private mount namespace where the system allows one; those cases are skipped
# where it does not.
# Usage: setup_runs_test.sh QUILLORA_SETUP_TEST QUILLORA_SETUP
set -u
if [[ -z ${SETUP_RUNS_PRIVATE_MOUNTS:-} ]] && unshare -m --propagation private true 2>/dev/null; then
  SETUP_RUNS_PRIVATE_MOUNTS=1 exec unshare -m --propagation private bash "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait-window.sh"
source "$(dirname "${BASH_SOURCE[0]}")/home_state.sh"
setup=$1
release=$2
base=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  [[ -n ${SETUP_RUNS_PRIVATE_MOUNTS:-} ]] && grep -o " $base/[^ ]*" /proc/self/mounts | xargs -r -n1 umount -l
  rm -rf "$base"
}
trap cleanup EXIT
fail() { echo "setup_runs: $*"; exit 1; }
unset QUILLORA_SETUP_TEST_SIGNAL_AT QUILLORA_SETUP_TEST_DISK_FULL QUILLORA_SETUP_TEST_STEPS \
      QUILLORA_SETUP_TEST_HOLD_AT QUILLORA_SETUP_TEST_RELEASE
mounts=${SETUP_RUNS_PRIVATE_MOUNTS:-}

case_no=0
# The home `1` with its XDG folders; sets home, data, hklm.
use_home() {
  home=$1
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
         XDG_CACHE_HOME="$home/.cache"
  data="$XDG_DATA_HOME"
  hklm="$XDG_CONFIG_HOME/Velmora/Installer/HKLM.ini"
}
# A fresh home with a desktop folder; also sets target.
fresh_home() {
  case_no=$((case_no + 1))
  program_wrote=
  use_home "$base/home$case_no"
  mkdir -p "$home/Desktop"
  target="$home/Apps/Quillora"
}
work_folders() { find "$base" -name '.setup-*' 2>/dev/null; }
no_work_folders() {
  local left
  left=$(work_folders)
  [[ -z $left ]] || fail "$1: work folders left: $left"
}
listed_files() {
  sed -n '/^\[SOFTWARE\\Velmora\\Quillora\\Files\]$/,/^\[/p' "$hklm" | sed -n 's/^File[0-9]*=sz://p'
}
install_quietly() { env -u DISPLAY -u WAYLAND_DISPLAY "$setup" -q -s -f "$target" "$@"; }
# The installation is whole: every file in the program folder and below the home is on the
# record, except the settings, the caches and the folders a test made.
recorded_whole() {
  local listed file
  listed=$(listed_files)
  [[ -x $target/quillora && -x $target/quillora-uninstall ]] || fail "$1: no program or uninstaller"
  while IFS= read -r -d '' file; do
    grep -qxF -- "$file" <<<"$listed" || fail "$1: installed but not recorded: $file"
  done < <(find "$target" "$home" \( -path "$XDG_CONFIG_HOME" -o -path "$XDG_CACHE_HOME" -o -path "$data/mime" \) \
             -prune -o \( -type f -o -type l \) ! -name mimeinfo.cache -print0)
}
# The installed program starts on the display and shows the installed sets.
program_starts() {
  local pid window shown= before
  before=$(cd "$home" && find . -mindepth 1 | sort)
  "$target/quillora" >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  window=$(wait_for_window 'Velmora Quillora' "$pid")
  [[ -n $window ]] && wait_until -- grep -qF '[IconSets/Quill\ Basics]' "$XDG_CONFIG_HOME/Velmora/Quillora.conf" \
    2>/dev/null && shown=1
  kill -TERM "$pid" 2>/dev/null
  wait_exit "$pid" "the installed program, sent SIGTERM," >/dev/null 2>&1
  # What the program wrote for itself stays after an uninstallation.
  program_wrote=$(comm -13 <(echo "$before") <(cd "$home" && find . -mindepth 1 | sort))
  [[ -n $window ]] || fail "$1: the installed program showed no window"
  [[ -n $shown ]] || fail "$1: the installed program did not show its sets"
}
# The uninstaller removes the installation; only the settings, the desktop folder and what the
# program itself wrote stay.
uninstalled() {
  "$target/quillora-uninstall" -q >/dev/null 2>&1 || fail "$1: the uninstaller failed ($?)"
  nothing_left "$1"
}
nothing_left() {
  no_work_folders "$1, uninstalled"
  local left
  left=$(state | grep -v -e '^\./Desktop$' -e '\./\.config' -e '^\./Apps$')
  [[ -n $program_wrote ]] && left=$(grep -v -F -f <(echo "$program_wrote") <<<"$left")
  [[ -z $left ]] || fail "$1: the uninstaller left: $left"
}
# Starts a run held by the test hook at the step `1` ("NAME" or "NAME:N") and kills it (SIGKILL)
# there.
kill_at() {
  local log="$base/steps$case_no" pid
  : > "$log"
  QUILLORA_SETUP_TEST_STEPS=$log QUILLORA_SETUP_TEST_HOLD_AT=$1 \
    env -u DISPLAY -u WAYLAND_DISPLAY "$setup" -q -s -f "$target" >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  local name=${1%%:*} count=1 end=$((SECONDS + QUILLORA_WAIT_SECONDS))
  [[ $1 == *:* ]] && count=${1##*:}
  until (( $(grep -cx "$name" "$log") >= count )); do
    kill -0 "$pid" 2>/dev/null || fail "the run to kill at $1 ended by itself"
    ((SECONDS < end)) || { kill -9 "$pid"; fail "the run to kill at $1 did not get there in $QUILLORA_WAIT_SECONDS s"; }
    sleep 0.05
  done
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
}

# 1. A run killed outright, then an installation and an uninstallation, or the uninstallation alone:
#    early in the extraction, and late among the moves (every folder holds work folders then).
fresh_home
QUILLORA_SETUP_TEST_STEPS="$base/steps-plain" install_quietly >/dev/null 2>&1 || fail "a plain installation failed"
late_move=$(( $(grep -cx move "$base/steps-plain") * 2 / 3 ))
for kind in install reinstall; do
  for at in extract:2 move:$late_move; do
    for next in installer uninstaller; do
      where="$kind killed at $at, then the $next"
      [[ $kind == install && $next == uninstaller ]] && continue # no record, no uninstaller yet
      fresh_home
      [[ $kind == reinstall ]] && { install_quietly >/dev/null 2>&1 || fail "$where: first installation failed"; }
      kill_at "$at"
      [[ -n $(work_folders) ]] || fail "$where: the killed run left no work folder to find"
      if [[ $next == installer ]]; then
        out=$(install_quietly 2>&1) || fail "$where: exit code $?: $out"
        [[ $out == *"left behind by an installation that was stopped"* ]] || fail "$where: said nothing of the folders: $out"
        no_work_folders "$where"
        recorded_whole "$where"
        [[ $kind == reinstall && $at == move:* ]] && program_starts "$where"
      else
        out=$("$target/quillora-uninstall" -q 2>&1) || fail "$where: the uninstaller failed: $out"
        [[ $out == *"left behind by an installation that was stopped"* ]] || fail "$where: said nothing of the folders: $out"
        nothing_left "$where"
        continue
      fi
      uninstalled "$where"
    done
  done
done
# A live run's work folders are never touched.
fresh_home
log="$base/steps-live"
QUILLORA_SETUP_TEST_STEPS=$log QUILLORA_SETUP_TEST_HOLD_AT=move:3 "$setup" -q -s -f "$home/Other" >/dev/null 2>&1 &
live=$!
pids+=("$live")
held() { (( $(cat "$log" 2>/dev/null | grep -cx move) >= 3 )); }
wait_until -- held || fail "the run to hold did not reach its third move"
before=$(find "$home/Other" -name '.setup-new-*' -maxdepth 1)
[[ -n $before ]] || fail "the held run has no work folder"
out=$("$release" -q -s -f "$home/Other" 2>&1)
rc=$?
[[ $rc == 1 && $out == *"another installation"*"is running"* ]] || fail "a run beside a live one: exit code $rc: $out"
[[ $(find "$home/Other" -name '.setup-new-*' -maxdepth 1) == "$before" ]] || fail "a live run's work folder went"
kill -INT "$live"
wait_exit "$live" "the held run, interrupted,"
[[ $? == 1 ]] || fail "the held run, interrupted, did not fail"
echo "setup_runs: killed runs cleared"

# 2. Two runs at once, several times: into one folder, into two folders of one home, and into one
#    folder from two homes. The first run holds at its first file (its locks taken) until the
#    second has ended, so the two overlap whatever the machine's load.
for round in 1 2 3; do
  for same in folder home users; do
    fresh_home
    second_home=$home other=$target
    [[ $same == home ]] && other="$home/Apps/Second"
    if [[ $same == users ]]; then
      second_home="$base/second$case_no"
      mkdir -p "$second_home/Desktop"
      target="$base/shared$case_no/Quillora" other="$base/shared$case_no/Quillora"
    fi
    where="two runs into one $same (round $round)"
    log="$base/steps$case_no" go="$base/go$case_no"
    : >"$log"
    QUILLORA_SETUP_TEST_STEPS=$log QUILLORA_SETUP_TEST_HOLD_AT=extract QUILLORA_SETUP_TEST_RELEASE=$go \
      install_quietly >"$base/out1" 2>&1 &
    first=$!
    pids+=("$first")
    held() { grep -qx extract "$log"; }
    wait_until -- held || fail "$where: the first run did not reach its first file: $(cat "$base/out1")"
    (use_home "$second_home"; exec env -u DISPLAY "$release" -q -s -f "$other") >"$base/out2" 2>&1 &
    second=$!
    pids+=("$second")
    # Each run has a bound of its own: a hang names the run that hung.
    wait_exit "$second" "$where: the second run" 300; rc2=$?
    touch "$go"
    wait_exit "$first" "$where: the first run" 300; rc1=$?
    [[ "$rc1 $rc2" == "0 1" ]] || fail "$where: exit codes $rc1 $rc2: $(cat "$base/out1" "$base/out2")"
    grep -q "another installation.*is running" "$base/out2" || fail "$where: the second run says: $(cat "$base/out2")"
    [[ $other == "$target" || ! -e $other ]] || fail "$where: the second run made $other"
    if [[ $second_home != "$home" ]]; then
      left=$(cd "$second_home" && find . -mindepth 1 ! -path ./Desktop)
      [[ -z $left ]] || fail "$where: the second run wrote in its home: $left"
    fi
    recorded_whole "$where"
    no_work_folders "$where"
    [[ $round == 1 && $same == folder ]] && program_starts "$where"
    uninstalled "$where"
  done
done
echo "setup_runs: two runs at once kept apart"

# 3. A home on small disks, the program folder outside it: every size completes whole or rolls
#    back, saying why.
small_home() {
  fresh_home
  mount -t tmpfs -o "size=${1}k" tmpfs "$home" || fail "cannot mount a $1 KiB home"
  mkdir -p "$home/Desktop"
}
if [[ -n $mounts ]]; then
  # What a whole installation takes in the home, then sizes from a little less to a little more.
  small_home 65536
  target="$base/program$case_no"
  install_quietly >/dev/null 2>&1 || fail "an installation into a roomy home failed"
  used=$(df --output=used -k "$home" | tail -n 1)
  umount "$home"
  completed=0 failed=0
  for size in $((used - 48)) $((used - 24)) $((used - 12)) $((used - 4)) $used $((used + 4)) $((used + 12)) \
              $((used + 24)) $((used + 64)) $((used + 256)); do
    small_home "$size"
    target="$base/program$case_no"
    before=$(state)
    out=$(install_quietly 2>&1)
    rc=$?
    where="a home of $size KiB"
    no_work_folders "$where"
    if [[ $rc == 0 ]]; then
      recorded_whole "$where"
      [[ -f $home/Desktop/Velmora\ Quillora.desktop ]] || fail "$where: completed without the desktop link"
      uninstalled "$where"
      completed=$((completed + 1))
    else
      [[ $rc == 1 && $out == *"the disk is full"* ]] || fail "$where: exit code $rc: $out"
      [[ $out != *"No such file"* ]] || fail "$where: the message names the wrong reason: $out"
      after=$(state)
      [[ $after == "$before" ]] || fail "$where: not rolled back: $(diff <(echo "$before") <(echo "$after"))"
      [[ ! -e $target ]] || fail "$where: the program folder stayed"
      failed=$((failed + 1))
    fi
    umount "$home"
  done
  ((completed > 0 && failed > 0)) || fail "the sizes do not span the end of the run ($completed completed, $failed failed)"
  echo "setup_runs: small homes: $completed completed, $failed rolled back"
fi

# 4. A file-size limit: the run fails and says so, and nothing is left.
fresh_home
before=$(state)
out=$( (ulimit -f 256; install_quietly) 2>&1)
rc=$?
[[ $rc == 1 && $out == *"the file size limit is reached"* ]] || fail "a file-size limit: exit code $rc: $out"
no_work_folders "a file-size limit"
[[ $(state) == "$before" ]] || fail "a file-size limit: not rolled back"

# 5. A program folder that cannot be made.
fresh_home
touch "$home/blocker"
out=$(env -u DISPLAY "$release" -q -f "$home/blocker/Q" 2>&1)
rc=$?
[[ $rc == 2 && $out == *"$home/blocker is a file, not a folder"* ]] || fail "a file in the way: exit code $rc: $out"
if [[ -n $mounts ]]; then
  mkdir -p "$home/locked"
  mount -t tmpfs -o ro,size=64k tmpfs "$home/locked" || fail "cannot mount a read-only folder"
  out=$(env -u DISPLAY "$release" -q -f "$home/locked/Q" 2>&1)
  rc=$?
  umount "$home/locked"
  [[ $rc == 2 && $out == *"cannot be made in $home/locked: the disk is read-only"* ]] \
    || fail "a read-only parent: exit code $rc: $out"
fi

# 6. The installer users get ignores the test hooks.
fresh_home
log="$base/release-steps"
out=$(QUILLORA_SETUP_TEST_STEPS=$log QUILLORA_SETUP_TEST_DISK_FULL=extract,settings,entries \
      QUILLORA_SETUP_TEST_SIGNAL_AT=3 QUILLORA_SETUP_TEST_HOLD_AT=start \
      timeout 300 env -u DISPLAY "$release" -q -s -f "$target" 2>&1) || fail "the release installer obeyed a test hook ($?): $out"
[[ ! -e $log ]] || fail "the release installer wrote the test step log"
recorded_whole "the release installer"
uninstalled "the release installer"
echo "setup_runs: ok"
