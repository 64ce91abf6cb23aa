#pragma once
// The icon-set tree: one node per family (a folder under the stock icons root, described by the
// "_iconset" of its "Overlays" folder) and below it one node per set folder. The scan of the
// folders is a plain function (ScanIconSetFamilies) that also fills gIconSetList; BuildIconSetTree
// turns it into the nodes of a tree control and selects the remembered node.

#include "library/IconSetLists.h"

#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/treebase.h>

#include <vector>

class wxTreeCtrl;

/// Images of the tree's image list, in the order the main window builds it.
enum IconSetTreeImage : int {
    kTreeImageFolder = 0,
    kTreeImageFolderNew = 1,
    kTreeImageFind = 2,
    kTreeImageSet = 3,
    kTreeImageSetSel = 4,
    kTreeImageSetNew = 5,
    kTreeImageSetNewSel = 6,
    kTreeImageFolderSel = 7,
    kTreeImageFolderNewSel = 8,
};

/// The item data of a tree node (family, set or search results). The tree owns it.
class vmTreeDirData : public wxTreeItemData {
public:
    vmTreeDirData(const wxString& folderPath, const wxString& overlaysFolder, bool family, bool searchResultsNode,
                  bool isNew, const wxString& searchText)
        : folderPath(folderPath),
          overlaysFolder(overlaysFolder),
          family(family),
          searchResultsNode(searchResultsNode),
          isNew(isNew),
          searchText(searchText) {}

    wxString folderPath;         ///< family or set folder
    wxString overlaysFolder;     ///< the family's "Overlays" folder
    wxString familyDisplayName;  ///< the family's display name
    wxString setName;            ///< set nodes: the set folder's name
    bool family = false;
    bool searchResultsNode = false;
    bool isNew = false;          ///< set nodes: the set's information changed in the last 3 days
    wxString searchText;         ///< search-results nodes: the text searched for
    PathList searchResults;      ///< search-results nodes: the large icon paths found ...
    PathList searchResultsSmall; ///< ... and the small ones
};

/// One set folder of a family as the scan found it.
struct IconSetEntry {
    wxString name;
    wxString path;
    bool isNew = false;
};

/// One family folder with its sets, in tree order.
struct IconFamilyEntry {
    wxString path;
    wxString overlaysFolder;
    wxString displayName;  ///< empty when the family has no readable information
    std::vector<IconSetEntry> sets;
    bool hasNewSet = false;
};

/// True when the set folder's "_iconset" was modified between now minus 3 days and now, both
/// ends included.
bool IsIconSetNew(const wxString& setFolder, const wxDateTime& now);

/// Lists the families under the stock root and their sets (folders sorted by character code,
/// every "Overlays" folder of exact case skipped as a set), and rebuilds gIconSetList with one
/// record per set in the same order. Names become paths only as single path components. With a
/// custom root, the families and sets of one's own found there join them in name order: such a
/// family or set without a stock folder gets the path a stock folder of its names would have (its
/// icons are listed from the custom root), and a family of one's own is shown by its folder name and
/// has its "Overlays" folder below the custom root (FamilyOverlaysFolder). Each family and each set
/// of a family is listed once (FolderNamesOfBoth, FamilySetNames).
std::vector<IconFamilyEntry> ScanIconSetFamilies(const wxString& stockRoot, const wxDateTime& now,
                                                 const wxString& customRoot = wxString());

/// The node selected last (its look is restored when the selection moves on).
extern wxTreeItemId gLastSelectedTreeItem;
/// The selected node is a family node.
extern bool gFamilyNodeSelected;

/// Text colour of marked nodes (families, new sets and nodes selected once) in the theme.
wxColour MarkedTreeNodeColour();

/// Rebuilds the tree from ScanIconSetFamilies, expands and selects the node of
/// "Folders/CurrentStockIcons" (the first family when unset), and sets gCurrentIconSetFolder and
/// gCurrentOverlaysFolder from the selection. Nothing without a tree.
void BuildIconSetTree(wxTreeCtrl* tree);

/// The item data of the tree's selected node; null without tree, selection or data.
vmTreeDirData* GetSelectedTreeData(wxTreeCtrl* tree);
/// The folder path, respectively overlays folder, of the selected node; empty when none.
wxString GetSelectedTreeFolder(wxTreeCtrl* tree);
wxString GetSelectedTreeOverlaysFolder(wxTreeCtrl* tree);

/// The set node (not a search-results node) whose folder path is `folder`; invalid when none.
wxTreeItemId FindSetNode(wxTreeCtrl* tree, const wxString& folder);

/// The folder of the set an icon file belongs to: its folder without a "large" or "small" at the
/// end, taken from the custom icons root to the stock root for the user's own icons.
wxString SetFolderOfIcon(const wxString& iconPath);

/// Inserts (or reuses) the "Search Results" node as the first child of the family of the
/// selected node, with the text, selects it and returns it; an invalid id when no family can be
/// determined. Sets the current folders to the family's.
wxTreeItemId ShowSearchResultsNode(wxTreeCtrl* tree, const wxString& text);
