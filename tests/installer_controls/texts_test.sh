#!/bin/sh
# Every installer text is well-formed markup, and the information, agreement and help texts exist in each
# interface language.
set -e
dir="$1"
command -v xmllint >/dev/null || { echo "xmllint missing"; exit 1; }
for f in "$dir"/*.html; do xmllint --noout "$f"; done
for base in information agreement help; do
  for suffix in "" _ge _sp _fr _it _du _pt; do
    test -s "$dir/$base$suffix.html" || { echo "missing $base$suffix.html"; exit 1; }
  done
done
