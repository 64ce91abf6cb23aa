#pragma once
// Searching the icons of one icon-set family by name: every set of the family and the user's own
// icons of the same set are walked, and the matches go to gSearchResultFiles and
// gSearchResultFilesSmall (IconSetLists.h), set by set in name order, stock icons before the
// user's own.

#include <wx/string.h>

/// Whether an icon name (file name without extension) matches the search text: the text as a
/// wildcard pattern over the whole name ("*" any run, "?" one character) or as a substring. Both
/// respect letter case.
bool SearchNameMatches(const wxString& name, const wxString& text);

/// Fills gSearchResultFiles / gSearchResultFilesSmall with the icons of the family folder (its
/// place below the stock root) that match the text, over every set the tree shows for the family
/// (FamilySetNames), including sets and families of one's own without a stock folder. A pending
/// pack of a set is unpacked first; with a "small" folder an icon is found only together with its
/// small version.
void SearchIconSets(const wxString& familyFolder, const wxString& text);
