#pragma once
// What the copy, save, properties and add-to-collection commands, the generation panel and the
// generation ask about the current icon: the selected collection item, the combination the
// generation pane shows and the composition settings it shows it with. They read the views'
// selection lists, the option globals and gCurrentIconSetInfo, and change nothing.
//
// The pure pieces (the family and set of an icon path, file names) are separate so they can be
// checked without a window; which icon and overlay a combination index names is the generation
// layout's (library/GenerationLayout.h).

#include "library/GeneratedIcon.h"  // the generated icon shown and its composition
#include "svg/IconCompositionSettings.h"

#include <wx/string.h>

#include <cstdint>

/// The set and family folder names of an icon path: the set is the icon's folder, or the one above
/// it when that folder is exactly "large" (or "small"); the family is the folder above the set.
/// Folder names keep every character (a set called "v2.1" stays "v2.1").
void FamilyAndSetOfIconPath(const wxString& iconPath, wxString& family, wxString& set);

/// The file name (name and extension, no folder) of a path.
wxString FileNameWithExtension(const wxString& path);

/// The one selected item of the active collection: false (outputs untouched) without an active
/// collection or unless exactly one item is selected.
bool GetSelectedCollectionItem(wxString& name, wxString& iconFile, wxString& overlayName, wxString& family,
                               wxString& set, IconCompositionSettings& settings);
