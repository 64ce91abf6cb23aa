#!/bin/sh
# quillora-setup from the outside: help, a quiet installation of the payload it carries checked
# against cabextract's reading of the same cabinets, repair, exit codes, and nothing left behind by
# a failed run; a kill while the program's libraries start up is a cancel too.
# Usage: setup_cli_test.sh QUILLORA_SETUP SIGNAL_AT_LOAD_LIBRARY
set -u
setup="$1"
signal_at_load="$2"
payload="$QUILLORA_BINARY_DIR/installer/payload"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Every file below a folder with its mode, sorted.
modes() { (cd "$1" && find . -type f -printf '%m %P\n' | sort); }

out=$("$setup" -? -q -f "$work/help") || fail "help exits non-zero"
echo "$out" | grep -q -- "-q, --quiet" || fail "help text missing"
[ ! -e "$work/help" ] || fail "help installed something"
out=$(LC_ALL= LANG=nl_NL.UTF-8 "$setup" --help) || fail "Dutch help exits non-zero"
echo "$out" | grep -q "^Gebruik: quillora-setup" || fail "help not in the user's language: $out"

# The payload cabinets pass an independent reader, which also gives the expected file set.
for cab in main data; do
  cabextract -t "$payload/$cab.cab" >/dev/null || fail "cabextract -t rejects $cab.cab"
  cabextract -q -d "$work/ref/$cab" "$payload/$cab.cab" || fail "cabextract cannot unpack $cab.cab"
done

export XDG_DATA_HOME="$work/share"
data="$XDG_DATA_HOME/Velmora/Quillora"
prog="$work/a/b/Quillora"
"$setup" -q -f "$prog" || fail "quiet install exits $?"
# Besides the cabinet's files the program folder holds the uninstaller the installation writes.
[ "$(modes "$prog" | grep -vx '755 quillora-uninstall')" = "$(modes "$work/ref/main")" ] \
  || fail "program folder differs from main.cab"
[ "$(stat -c %a "$prog/quillora-uninstall")" = 755 ] || fail "the uninstaller was not written"
[ "$(modes "$data")" = "$(modes "$work/ref/data")" ] || fail "data folder differs from data.cab"
diff -r -x quillora-uninstall "$work/ref/main" "$prog" >/dev/null || fail "program files differ from main.cab"
diff -r "$work/ref/data" "$data" >/dev/null || fail "data files differ from data.cab"
for f in quillora usage.html de/quillora.mo es/quillora.mo fr/quillora.mo it/quillora.mo \
         nl/quillora.mo pt/quillora.mo; do
  [ -f "$prog/$f" ] || fail "$f not installed"
done
[ "$(stat -c %a "$prog/quillora")" = 755 ] || fail "the program lost its exec bit"
[ "$(stat -c %a "$prog/usage.html")" = 644 ] || fail "usage.html has the wrong mode"
[ "$(head -c 4 "$prog/quillora" | od -An -c | tr -d ' ')" = '177ELF' ] || fail "quillora is no program"
cmp -s "$QUILLORA_BINARY_DIR/whatsnew.html" "$data/whatsnew.html" || fail "whatsnew.html differs"
diff -r "$QUILLORA_BINARY_DIR/data/Stock Icons" "$data/Stock Icons" >/dev/null \
  || fail "the sample family differs from the build's"

# A repair puts back a lost file and keeps the user's own.
rm "$prog/usage.html"
echo mine > "$prog/notes.txt"
"$setup" -r "$prog" || fail "repair exits $?"
[ -f "$prog/usage.html" ] && [ -f "$prog/notes.txt" ] || fail "repair did not restore usage.html"
[ -z "$(find "$prog" "$data" -name '.setup-*')" ] || fail "staging folders left behind"
# The installation goes: the runs below install elsewhere.
"$prog/quillora-uninstall" -q >/dev/null || fail "the uninstallation exits $?"

# A quiet install that cannot write its data files fails and leaves nothing of its own.
touch "$work/plainfile"
XDG_DATA_HOME="$work/plainfile" "$setup" -q -f "$work/c/Quillora" 2>/dev/null
[ $? -eq 1 ] || fail "a quiet install that could not write a file must exit 1"
[ ! -e "$work/c" ] || fail "a failed quiet run left its folders behind"

mkdir -p "$work/keep/Quillora"
echo mine > "$work/keep/Quillora/notes.txt"
XDG_DATA_HOME="$work/plainfile" "$setup" -q -f "$work/keep/Quillora" 2>/dev/null
[ $? -eq 1 ] || fail "quiet run into an existing folder must exit 1"
[ "$(ls -A "$work/keep/Quillora")" = notes.txt ] || fail "a failed run touched an existing folder"

touch "$work/blocker"
"$setup" -q -s -f "$work/blocker/Quillora" 2>/dev/null
[ $? -eq 2 ] || fail "a folder blocked by a file must exit 2"
[ -f "$work/blocker" ] || fail "the blocking file was touched"

"$setup" 2>/dev/null
[ $? -eq 1 ] || fail "a wizard without a display must exit 1"

# SIGTERM while the libraries start up, before main (a library's start-up code sends it): the
# run ends as an interrupted one, with 1 and nothing installed, not killed (143). A build with the
# address sanitizer must allow a library loaded before its runtime.
out=$(LD_PRELOAD="$signal_at_load" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
      "$setup" -q -f "$work/early/Quillora" 2>&1)
rc=$?
[ $rc -eq 1 ] && case $out in *"interrupted; nothing was installed"*) true ;; *) false ;; esac \
  || fail "a kill while the libraries start up: exit code $rc: $out"
[ ! -e "$work/early" ] || fail "a run killed while the libraries started left $(find "$work/early")"
echo "ok"
