#pragma once
// The user's editable icons: the naming rules for editable copies of icons and for renamed
// icons, where a new name goes among the listed icons, the small twin of a large icon path, and
// the writing of an editable SVG copy of an icon file. Only files change here; the main window
// keeps its lists and views in step (MainFrameIconFiles.cpp).

#include <wx/string.h>

#include <functional>
#include <vector>

/// The base of an icon name for numbering copies: cut before its last "-" when a decimal digit
/// follows it ("star-3" -> "star"); "star-outline" and "arrow-" stay as they are.
wxString CopyNameBase(const wxString& name);

/// The first of base-2 ... base-255 for which taken() is false; empty when all are taken.
wxString FirstFreeCopyName(const wxString& base, const std::function<bool(const wxString&)>& taken);

/// The numbering format for renaming n icons at once: "%s-%d", "%s-%02d" from 10, "%s-%03d" from
/// 100, "%s-%04d" from 1000.
wxString RenameNumberFormat(size_t n);

/// Where an icon named name (base name, no extension) goes in a list of icon paths: the first
/// index whose base name is greater in code-unit order, else the end.
size_t SortedInsertIndex(const std::vector<wxString>& paths, const wxString& name);

/// The small twin of a large icon path: every "/Large/" becomes "/Small/", then every "/large/"
/// "/small/".
wxString SmallTwinPath(const wxString& largePath);

/// Writes an editable SVG copy of an icon file: a ".vmvi" file is imported as a plain SVG icon at
/// its nominal scale (ImportSvgIcon; the target must not exist yet), any other file is copied over
/// the target. The target's folder is made when missing. False (no target left behind) when the
/// source cannot be read or the target written.
bool WriteEditableCopy(const wxString& source, const wxString& target);

/// Whether a rename target name is taken in the folder: name.svg, dashed.svg, name.vmvi or
/// dashed.vmvi exists (dashed: blanks replaced by "-").
bool IconNameTaken(const wxString& folder, const wxString& name);
