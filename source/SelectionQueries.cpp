/*
 * Splits icon paths into family and set folder names by walking up their "/"-separated components,
 * and reads the single selected item of the main frame's active collection view. The path helpers
 * touch no window state. The selection query reads only gMainFrame and the view's model. It
 * returns false, leaving its outputs unchanged, when there is no frame, no view, or not exactly
 * one selection.
 */
#include "SelectionQueries.h"

#include "MainFrame.h"
#include "controls/ThemeColours.h"
#include "library/BrowsingViews.h"
#include "library/VmIconCollectionView.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"

#include <wx/filename.h>

namespace {

/// The last component of a folder path ("" for none); trailing separators are ignored.
wxString LastComponent(wxString folder) {
    while (folder.length() > 1 && folder.EndsWith("/")) folder.RemoveLast();
    // Trailing slashes were stripped down to at most one character, so "a/b//" gives "b", and "/"
    // keeps its slash and gives "" from Mid(1).
    const int slash = folder.Find('/', true);
    return slash == wxNOT_FOUND ? folder : folder.Mid(size_t(slash) + 1);
}

// Everything before the last "/", or "" without one; "/x" also gives "" because the slash sits at
// index 0.
wxString ParentFolder(const wxString& folder) {
    const int slash = folder.Find('/', true);
    return slash == wxNOT_FOUND ? wxString() : folder.Left(size_t(slash));
}

}  // namespace

void FamilyAndSetOfIconPath(const wxString& iconPath, wxString& family, wxString& set) {
    wxString folder = ParentFolder(iconPath);
    set = LastComponent(folder);
    // Example: "fam/set/large/i.svg" first yields set "large", so the walk climbs once more to set
    // "set" and family "fam"; a path without any "/" gives "" for both.
    if (set == "large" || set == "small") {
        folder = ParentFolder(folder);
        set = LastComponent(folder);
    }
    family = LastComponent(ParentFolder(folder));
}

wxString FileNameWithExtension(const wxString& path) { return wxFileName(path).GetFullName(); }

bool GetSelectedCollectionItem(wxString& name, wxString& iconFile, wxString& overlayName, wxString& family,
                               wxString& set, IconCompositionSettings& settings) {
    VmIconCollectionView* view = gMainFrame ? gMainFrame->GetActiveCollectionView() : nullptr;
    if (!view) return false;
    const std::vector<size_t> selection = view->GetModel().GetSelections();
    if (selection.size() != 1) return false;
    const CollectionItem& item = view->GetModel().GetItem(selection.front());
    name = item.name;
    iconFile = item.iconFile;
    overlayName = item.overlayName;
    family = item.family;
    set = item.set;
    // A fresh object is filled and then assigned, so fields that GetCompositionSettings leaves
    // alone carry defaults rather than the caller's earlier values.
    IconCompositionSettings copy;
    item.GetCompositionSettings(copy);
    settings = copy;
    return true;
}
