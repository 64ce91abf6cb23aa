#!/usr/bin/python3
"""Finds interface texts that escape the message catalogues.

xgettext only sees texts that are marked (_("..."), wxTRANSLATE("...") and the keywords of
translations.sh). A text that reaches the screen unmarked stays English in every language. This
check reads source/ and reports, as FILE:LINE: text,

  1. string literals given directly to the toolkit's calls that show them as a window title, a
     label, a menu text, a tooltip, a message or a file-dialog filter;
  2. string literals given to one of the program's own helpers at an argument that the helper
     passes to wxGetTranslation / TranslateText (such helpers are found by reading their bodies),
     since xgettext cannot know that the helper translates.

A literal counts as marked when it is the whole argument of _(), wxTRANSLATE(), wxPLURAL() or
wxGetTranslation(), or when the helper is itself an xgettext keyword of translations.sh. Every
literal of such an argument counts: either branch of a choice (a ? "..." : "...") and the format
of a wxString::Format there too. It also reports

  3. the unmarked literals of tables whose entries are translated later
     (wxGetTranslation(kTable[i].text), or wxGetTranslation(entry.text) in a loop over kTable):
     mark them with wxTRANSLATE where the table is written;
  4. word formats of wxString::Format in the window code (source/, sheets/, dialogs/,
     controls/), whose result a window shows.

Texts that are names rather than words (the product's name, host names, addresses, file patterns
alone) are left alone.

usage: unmarked-texts.py SOURCE_ROOT   (exit 1 when it finds a text)
"""
import os
import re
import sys

# The toolkit's calls and, for each, the argument positions (1-based) that are shown as text.
# None: every argument.
UI_CALLS = {
    "wxFileDialog": (2, 5), "wxDirDialog": (2,), "wxMessageBox": (1, 2), "ShowMessageBox": (1, 3),
    "wxMessageDialog": (2, 3), "wxTextEntryDialog": (2, 3, 4), "wxProgressDialog": (1, 2),
    "SetTitle": (1,), "SetLabel": (1,), "SetLabelText": (1,), "SetToolTip": (1,), "SetHint": (1,),
    "wxStaticText": (3,), "wxButton": (3,), "wxCheckBox": (3,), "wxRadioButton": (3,),
    "wxStaticBox": (3,), "wxStaticBoxSizer": (3,), "wxToggleButton": (3,),
    "AppendMenuItem": (3,), "AppendMenuItemWithBitmap": (3,), "AppendSubMenu": (2,),
    "AppendCheckItem": (2,), "AppendRadioItem": (2,), "SetPageText": (2,), "AddPage": (2,),
    "InsertPage": (3,), "SetStatusText": (1,),
}
MARKERS = ("_", "wxTRANSLATE", "wxPLURAL", "wxGetTranslation", "TranslateText")
# Keywords of translations.sh that stand for helpers: their literal arguments are extracted.
KEYWORD_HELPERS = {"Item", "Check", "Sub", "Tool", "TranslateText"}
# Names, not words.
NAMES = {"Velmora Quillora", "Quillora", "Velmora", "Inkscape", "FontForge"}

TOKEN = re.compile(r'''
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<string>(?:u8|u|U|L)?R"(?P<delim>[^(]*)\((?P<raw>.*?)\)(?P=delim)"|(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")
  | (?P<char>'(?:[^'\\\n]|\\.)*')
  | (?P<name>[A-Za-z_]\w*(?:::[A-Za-z_]\w*)*)
  | (?P<punct>[(){}\[\],;])
  | (?P<other>\s+|.)
''', re.S | re.X)


def tokens(text):
    """(kind, value, line) of the code, comments and blanks dropped; adjacent literals joined."""
    out = []
    line = 1
    for m in TOKEN.finditer(text):
        kind = m.lastgroup if m.lastgroup not in ("delim", "raw") else "string"
        value = m.group(0)
        start_line = line
        line += value.count("\n")
        if kind in ("comment",) or (kind == "other" and value.isspace()):
            continue
        if kind == "string":
            if m.group("raw") is not None:
                literal = m.group("raw")
            else:
                literal = re.sub(r'^(?:u8|u|U|L)?"|"$', "", value)
            if out and out[-1][0] == "string":
                out[-1] = ("string", out[-1][1] + literal, out[-1][2])
                continue
            out.append(("string", literal, start_line))
            continue
        out.append((kind, value, start_line))
    return out


def arguments(toks, open_index):
    """The arguments of the call whose "(" is at open_index: lists of tokens, and the end index."""
    args, current, depth, i = [], [], 0, open_index
    while i < len(toks):
        kind, value, _ = toks[i]
        if kind == "punct" and value in "([{":
            depth += 1
            if depth > 1:
                current.append(toks[i])
        elif kind == "punct" and value in ")]}":
            depth -= 1
            if depth == 0:
                if current:
                    args.append(current)
                return args, i
            current.append(toks[i])
        elif kind == "punct" and value == "," and depth == 1:
            args.append(current)
            current = []
        else:
            current.append(toks[i])
        i += 1
    return args, i


def is_word_text(text):
    """Text a reader would want in their language: words, not a name, address or pattern."""
    plain = text.replace("\\n", " ").replace("\\t", " ").strip()
    if not re.search(r"[A-Za-z]{2,}", plain) or plain in NAMES:
        return False
    if re.fullmatch(r"[\w.+-]+\.(?:org|com|net|html?|exe|svg|png|vmicp)", plain) or "://" in plain:
        return False
    # Numbers with units only ("10 Mb   250 Mb").
    if not re.sub(r"\b(?:Mb|MB|KB|kB|GB|MiB|KiB|px|pt)\b|%l*[dsuz]|[\d\s.,%:x]", "", plain):
        return False
    return True


# The window code, where a text built with wxString::Format is shown (the rest also builds file
# names, document text and the command line's English messages that way).
WINDOW_CODE = ("source", "source/sheets", "source/dialogs", "source/controls")
# The command line's help, English in every language like the option names it explains.
ENGLISH_FILES = ("source/CommandLine.cpp",)


def format_texts(toks):
    """Word formats of wxString::Format calls, which build a text a window then shows."""
    out = []
    for i, (kind, value, _) in enumerate(toks):
        if kind == "name" and value == "wxString::Format" and i + 1 < len(toks) and toks[i + 1][1] == "(":
            args, _ = arguments(toks, i + 1)
            if args and args[0] and args[0][0][0] == "string" and " " in args[0][0][1].strip():
                out.extend(unmarked_literals(args[0][:1]))
    return out


def unmarked_literals(arg):
    """The word literals among the tokens that are not the whole argument of a marker."""
    out = []
    for j, (kind, value, line) in enumerate(arg):
        if kind != "string" or not is_word_text(value):
            continue
        marked = (j >= 2 and arg[j - 1][1] == "(" and arg[j - 2][0] == "name"
                  and arg[j - 2][1].split("::")[-1] in MARKERS + tuple(KEYWORD_HELPERS))
        if not marked:
            out.append((value, line))
    return out


def table_texts(toks):
    """Word literals of the tables whose entries reach the screen through a translation made
    later: wxGetTranslation(kTable[i].label), or wxGetTranslation(entry.label) in a loop
    `for (... entry : kTable)`. The table's own literals must be marked with wxTRANSLATE."""
    tables = set()
    loops = {}
    for i, (kind, value, _) in enumerate(toks):
        if kind == "name" and value == "for" and i + 1 < len(toks) and toks[i + 1][1] == "(":
            args, end = arguments(toks, i + 1)
            # `for (const X& entry : kTable)`: the tokens hold the variable then the table.
            colon = [k for k in range(i + 2, end) if toks[k][1] == ":"]
            if colon and colon[0] > i + 2 and toks[colon[0] - 1][0] == "name" and colon[0] + 1 < end and \
                    toks[colon[0] + 1][0] == "name":
                loops[toks[colon[0] - 1][1]] = toks[colon[0] + 1][1]
        if kind == "name" and value.split("::")[-1] in ("wxGetTranslation", "TranslateText") and \
                i + 2 < len(toks) and toks[i + 1][1] == "(" and toks[i + 2][0] == "name":
            first = toks[i + 2][1]
            after = toks[i + 3][1] if i + 3 < len(toks) else ""
            if after == "[":
                tables.add(first)
            elif first in loops:
                tables.add(loops[first])
    out = []
    for i, (kind, value, line) in enumerate(toks):
        if kind != "name" or value not in tables:
            continue
        # The definition: NAME[] = { ... } or NAME[N] = { ... } or NAME = { ... }.
        j = i + 1
        while j < len(toks) and toks[j][1] in ("[", "]") or (j < len(toks) and toks[j][0] == "name" and
                                                             toks[j - 1][1] == "["):
            j += 1
        if j >= len(toks) or toks[j][1] != "=" and toks[j][1] != "{":
            # "=" is lexed as "other"; accept it through its value.
            if not (j < len(toks) and toks[j][1] == "="):
                continue
        k = j + 1 if toks[j][1] == "=" else j
        if k >= len(toks) or toks[k][1] != "{":
            continue
        body, _ = arguments(toks, k)
        for part in body:
            out.extend((value, literal, literal_line) for literal, literal_line in unmarked_literals(part))
    return out


def translating_helpers(files):
    """Functions that pass a parameter to wxGetTranslation/TranslateText: name -> positions."""
    helpers = {}
    definition = re.compile(r'''^[A-Za-z][\w:<>,&*\s]*?\b([A-Za-z_]\w*)\s*\(([^;{}]*?)\)\s*(?:const\s*)?(?:override\s*)?\{''', re.M)
    for path, text in files:
        for m in definition.finditer(text):
            name = m.group(1).split("::")[-1]
            if name in ("if", "for", "while", "switch", "return"):
                continue
            params = [p.strip() for p in m.group(2).split(",")] if m.group(2).strip() else []
            names = []
            for p in params:
                found = re.findall(r"(\w+)\s*(?:=[^,]*)?$", p)
                names.append(found[0] if found else "")
            depth, j = 1, m.end()
            while j < len(text) and depth:
                depth += {"{": 1, "}": -1}.get(text[j], 0)
                j += 1
            body = text[m.end():j]
            for used in re.findall(r"\b(?:wxGetTranslation|TranslateText)\(\s*(\w+)\s*\)", body):
                if used in names and name not in KEYWORD_HELPERS:
                    helpers.setdefault(name, set()).add(names.index(used) + 1)
    return helpers


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    files = []
    for folder, dirs, names in os.walk(os.path.join(root, "source")):
        dirs.sort()
        for name in sorted(names):
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    files.append((os.path.relpath(path, root), f.read()))
    calls = {name: set(positions) for name, positions in UI_CALLS.items()}
    for name, positions in translating_helpers(files).items():
        calls.setdefault(name, set()).update(positions)

    found = []
    for path, text in files:
        toks = tokens(text)
        for i, (kind, value, line) in enumerate(toks):
            if kind != "name" or i + 1 >= len(toks) or toks[i + 1][1] != "(":
                continue
            name = value.split("::")[-1]
            if name not in calls or name in MARKERS:
                continue
            # A definition or declaration of the helper itself is not a call.
            if i > 0 and toks[i - 1][0] == "name" and toks[i - 1][1] not in ("return", "new", "else"):
                continue
            args, _ = arguments(toks, i + 1)
            for position in sorted(calls[name]):
                if position > len(args):
                    continue
                # Every literal of the argument: a bare one, one with more text glued on
                # ("..." + dots), either branch of a choice (a ? "..." : "...") and the format
                # of a wxString::Format that builds the text.
                for literal, literal_line in unmarked_literals(args[position - 1]):
                    found.append(f"{path}:{literal_line}: {name}: \"{literal}\"")
        found.extend(f"{path}:{line}: {table}: \"{literal}\"" for table, literal, line in table_texts(toks))
        if os.path.dirname(path) in WINDOW_CODE and path not in ENGLISH_FILES:
            found.extend(f"{path}:{line}: wxString::Format: \"{literal}\"" for literal, line in format_texts(toks))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} interface text(s) not marked for translation: wrap them in _() where they are "
              "shown, or in wxTRANSLATE() where a helper translates them later.", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
