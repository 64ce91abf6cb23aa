#!/usr/bin/env bash
# The interface texts and their catalogues.
#   translations.sh extract OUT.pot   writes the template of every translatable text of source/
#   translations.sh update            refreshes po/quillora.pot, merges it into po/<lang>.po and
#                                     lists the texts each language still lacks
#   translations.sh check             fails when a catalogue lacks a text of source/, leaves it
#                                     untranslated or fuzzy, or does not pass msgfmt --check, and
#                                     when an interface text escapes marking (unmarked-texts.py)
# Texts are found in _("..."), wxTRANSLATE("..."), wxGetTranslation("...") and the menu and
# toolbar tables (Item, Check, Sub and Tool entries).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
languages=(de es fr it nl pt)

extract() {
  local out=$1
  (cd "$root" && find source -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
    xgettext --files-from=- --from-code=UTF-8 --language=C++ --no-wrap --sort-by-file \
      --package-name=Quillora --msgid-bugs-address=translations@velmora.com \
      --keyword=_ --keyword=wxTRANSLATE --keyword=wxGetTranslation:1 --keyword=wxPLURAL:1,2 \
      --keyword=TranslateText:1 --keyword=Item:2 --keyword=Check:2 --keyword=Sub:1 \
      --keyword=Tool:2 -o "$out" 2> >(grep -v -e 'Empty msgid' -e 'gettext("") returns' -e 'meta information' >&2)
    # A tool's tooltip is its fifth argument; xgettext takes one place per keyword and run.
    find source -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
    xgettext --files-from=- --from-code=UTF-8 --language=C++ --no-wrap --sort-by-file --join-existing \
      --keyword= --keyword=Tool:5 -o "$out")
  sed -i 's/charset=CHARSET/charset=UTF-8/' "$out"
}

missing() {  # lists the texts of the template that the catalogue lacks or leaves open
  local po=$1 pot=$2
  msgcmp "$po" "$pot" 2>&1 | grep -E 'this message (is used but not defined|is untranslated|needs to be reviewed)' || true
}

case ${1:-} in
  extract) extract "$2" ;;
  update)
    extract "$root/po/quillora.pot"
    for lang in "${languages[@]}"; do
      msgmerge --quiet --update --backup=none --no-wrap --no-fuzzy-matching "$root/po/$lang.po" "$root/po/quillora.pot"
      echo "== $lang: $(missing "$root/po/$lang.po" "$root/po/quillora.pot" | wc -l) text(s) to translate"
      missing "$root/po/$lang.po" "$root/po/quillora.pot"
    done ;;
  check)
    tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
    extract "$tmp/quillora.pot"
    status=0
    # Texts shown by the toolkit's calls or translated by a helper, but never marked, are in no
    # catalogue at all: the checks below cannot see them.
    if ! /usr/bin/python3 "$root/scripts/unmarked-texts.py" "$root"; then status=1; fi
    for lang in "${languages[@]}"; do
      po=$root/po/$lang.po
      if [[ ! -f $po ]]; then echo "$lang: no catalogue $po"; status=1; continue; fi
      if ! msgfmt --check -o /dev/null "$po"; then echo "$lang: msgfmt --check failed"; status=1; fi
      if ! msgcmp "$po" "$tmp/quillora.pot" >/dev/null 2>&1; then
        echo "$lang: texts missing or untranslated (run scripts/translations.sh update):"
        missing "$po" "$tmp/quillora.pot"
        status=1
      fi
      if msgattrib --only-fuzzy "$po" | grep -q '^msgid'; then echo "$lang: fuzzy entries left"; status=1; fi
    done
    exit $status ;;
  *) echo "usage: $0 extract OUT.pot | update | check" >&2; exit 2 ;;
esac
