#!/usr/bin/env bash
# No cut text: every window, dialog, property sheet and preferences page of the program and every
# page and dialog of the installer, in each of the seven languages, on the screen this test runs
# on (QUILLORA_TEST_SCREEN). Each label, button and check box must get at least its best size and
# lie inside its parent, and each window, with the frame and title bar the window manager gives it,
# must fit the screen's work area. Runs on a desktop with a window manager
# (QUILLORA_TEST_WINDOW_MANAGER): without one a window exactly as high as the screen would pass.
# Usage: check_layout.sh PROGRAM_SCREENSHOTS SETUP_SCREENSHOTS
set -u
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "layout: no window manager runs on the display (QUILLORA_TEST_WINDOW_MANAGER=openbox)"
  exit 1
fi
program=$1 setup=$2
out=$(mktemp -d "${TMPDIR:-/tmp}/quillora-layout.XXXXXX")
trap 'rm -rf "$out"' EXIT
status=0
report=$out/report
: >"$report"
for lang in en de es fr it nl pt; do
  language=()
  [[ $lang != en ]] && language=(--lang "$lang")
  if ! "$program" "$out/program" --theme light "${language[@]}" --check-layout >>"$report" 2>"$out/errors"; then
    status=1
    grep -q . "$out/errors" && sed "s/^/$lang: /" "$out/errors"
  fi
  if ! "$setup" "$out/setup" --theme light --lang "$lang" --check-layout >>"$report" 2>"$out/errors"; then
    status=1
    grep -q . "$out/errors" && sed "s/^/$lang (installer): /" "$out/errors"
  fi
done
grep '^cut text:' "$report"
windows=$(grep -c '^screenshots: ' "$report")
echo "layout: ${QUILLORA_TEST_SCREEN:-default} screen, 7 languages, $(grep -c '^cut text:' "$report") cut text(s)"
[[ $windows -eq 7 ]] || { echo "layout: the program's check ran $windows times of 7"; status=1; }
exit $status
