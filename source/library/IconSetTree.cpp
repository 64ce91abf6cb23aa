/*
 * Builds the icon-set tree from the stock and custom roots and answers which folders the selection
 * stands for. ScanIconSetFamilies walks the union of family folder names of both roots and the set
 * names of each family, and refills gIconSetList in the same order. BuildIconSetTree turns that
 * scan into one bold family node per family with a child per set, each holding a vmTreeDirData
 * with its folder and the family's overlays folder. It then reselects the folder saved under
 * "Folders/CurrentStockIcons" and copies the selection into gCurrentIconSetFolder and
 * gCurrentOverlaysFolder. ShowSearchResultsNode keeps a search node as the first child of a
 * family.
 */
#include "library/IconSetTree.h"

#include "platform/Paths.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/IconPaths.h"
#include "utilities/IconSetInfo.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/treectrl.h>

#include <algorithm>

// Cleared on every rebuild, because DeleteAllItems invalidates every item id it could hold.
wxTreeItemId gLastSelectedTreeItem;
bool gFamilyNodeSelected = false;

namespace {

// Null for an invalid item or for item data that is not a vmTreeDirData.
vmTreeDirData* DataOf(wxTreeCtrl* tree, const wxTreeItemId& item) {
    return item.IsOk() ? dynamic_cast<vmTreeDirData*>(tree->GetItemData(item)) : nullptr;
}

}  // namespace

// New means "_iconset" was modified within the last 259200000 ms (72 hours) up to `now`. A time in
// the future does not count, and neither does a missing file or an unreadable time. For example, a
// change 80 hours before `now` gives false.
bool IsIconSetNew(const wxString& setFolder, const wxDateTime& now) {
    const wxString info = platform::FindChildNoCase(setFolder, "_iconset");
    if (!FileExists(info)) return false;
    wxDateTime modified;
    if (!wxFileName(info).GetTimes(nullptr, &modified, nullptr) || !modified.IsValid()) return false;
    const wxDateTime earliest = now - wxTimeSpan::Milliseconds(259200000LL);
    return modified >= earliest && modified <= now;
}

// gIconSetList gets one IconSetInfo per set, in the order families and then sets are visited, so
// its entries follow the order of the set nodes across all families. Folder names that are not
// single path components are skipped.
std::vector<IconFamilyEntry> ScanIconSetFamilies(const wxString& stockRoot, const wxDateTime& now,
                                                 const wxString& customRoot) {
    gIconSetList.clear();
    std::vector<IconFamilyEntry> families;
    for (const wxString& familyName : FolderNamesOfBoth(stockRoot, customRoot)) {
        if (!platform::IsSinglePathComponent(familyName)) continue;
        IconFamilyEntry family;
        // A family or set of one's own that has no stock folder keeps the place a stock folder of
        // its names would have: the icon lists map that place onto the custom root.
        family.path = platform::JoinPath(stockRoot, familyName);
        const wxString customFamily = customRoot.empty() ? wxString() : platform::JoinPath(customRoot, familyName);
        const bool stockFamily = DirExists(family.path);
        family.overlaysFolder = FamilyOverlaysFolder(familyName, stockRoot, customRoot);
        // A family of one's own is shown by its folder name, also when its overlays folder is a
        // copy of a stock family's (whose information names that family).
        IconSetInfo familyInfo;
        // A stock family is named from its overlays folder's information; when that fails to load,
        // displayName is left as constructed.
        if (!stockFamily) family.displayName = familyName;
        else if (familyInfo.LoadInfo(family.overlaysFolder)) family.displayName = familyInfo.FamilyDisplayName;
        for (const wxString& setName : FamilySetNames(family.path, customFamily)) {
            IconSetEntry set;
            set.name = setName;
            set.path = platform::JoinPath(family.path, setName);
            set.isNew = IsIconSetNew(set.path, now);
            // The family is marked when any one of its sets is new.
            family.hasNewSet = family.hasNewSet || set.isNew;
            auto info = std::make_unique<IconSetInfo>();
            info->LoadInfo(set.path);
            gIconSetList.push_back(std::move(info));
            family.sets.push_back(std::move(set));
        }
        families.push_back(std::move(family));
    }
    return families;
}

// Marked nodes (families and new sets) use a light grey when gInterfaceColorMode is 2 and a dark
// grey otherwise.
wxColour MarkedTreeNodeColour() { return gInterfaceColorMode == 2 ? wxColour(200, 200, 200) : wxColour(90, 90, 90); }

void BuildIconSetTree(wxTreeCtrl* tree) {
    if (!tree) return;
    // The folder to reselect after the rebuild; it is empty without a config or a saved value.
    wxString wanted = gConfig ? gConfig->Read("Folders/CurrentStockIcons", wxString()) : wxString();

    // The selection is dropped before the items are deleted, so no handler sees a selection that
    // is about to vanish.
    tree->UnselectAll();
    gLastSelectedTreeItem = wxTreeItemId();
    tree->DeleteAllItems();
    const wxTreeItemId root = tree->AddRoot("root");

    const wxColour marked = MarkedTreeNodeColour();
    wxTreeItemId toExpand, toSelect;
    for (const IconFamilyEntry& family : ScanIconSetFamilies(gStockIconsRoot, wxDateTime::UNow(), gCustomIconsRoot)) {
        auto* familyData = new vmTreeDirData(family.path, family.overlaysFolder, true, false, false, wxString());
        familyData->familyDisplayName = family.displayName;
        const wxTreeItemId familyNode =
            tree->AppendItem(root, family.displayName, kTreeImageFolder, kTreeImageFolderSel, familyData);
        tree->SetItemBold(familyNode);
        tree->SetItemTextColour(familyNode, marked);
        // With nothing saved, the first family becomes the one to select.
        if (wanted.empty()) wanted = family.path;
        if (wanted == family.path) toExpand = toSelect = familyNode;

        for (const IconSetEntry& set : family.sets) {
            auto* data = new vmTreeDirData(set.path, family.overlaysFolder, false, false, set.isNew, wxString());
            data->familyDisplayName = family.displayName;
            data->setName = set.name;
            const wxTreeItemId node =
                tree->AppendItem(familyNode, set.name, set.isNew ? kTreeImageSetNew : kTreeImageSet,
                                 set.isNew ? kTreeImageSetNewSel : kTreeImageSetSel, data);
            if (set.isNew) {
                tree->SetItemBold(node);
                tree->SetItemTextColour(node, marked);
            }
            // A set whose path matches overrides a family match. Its family is expanded and the
            // set is selected.
            if (wanted == set.path) {
                toExpand = familyNode;
                toSelect = node;
            }
        }
        if (family.hasNewSet) {
            tree->SetItemImage(familyNode, kTreeImageFolderNew);
            tree->SetItemImage(familyNode, kTreeImageFolderNewSel, wxTreeItemIcon_Selected);
        }
    }

    // With no families nothing is expanded, selected or focused.
    if (tree->GetChildrenCount(root, false) > 0) {
        if (toExpand.IsOk()) tree->Expand(toExpand);
        if (toSelect.IsOk()) {
            tree->SelectItem(toSelect);
            tree->EnsureVisible(toSelect);
        }
        tree->SetFocus();
    }
    // Both globals end up empty when nothing is selected.
    gCurrentIconSetFolder = GetSelectedTreeFolder(tree);
    gCurrentOverlaysFolder = GetSelectedTreeOverlaysFolder(tree);
}

vmTreeDirData* GetSelectedTreeData(wxTreeCtrl* tree) {
    if (!tree) return nullptr;
    return DataOf(tree, tree->GetSelection());
}

wxString GetSelectedTreeFolder(wxTreeCtrl* tree) {
    const vmTreeDirData* data = GetSelectedTreeData(tree);
    return data ? data->folderPath : wxString();
}

wxString GetSelectedTreeOverlaysFolder(wxTreeCtrl* tree) {
    const vmTreeDirData* data = GetSelectedTreeData(tree);
    return data ? data->overlaysFolder : wxString();
}

// Only the two levels below the root are searched, and family and search-results nodes are
// skipped. The folder must equal the stored path exactly, so a custom-root path must first be
// mapped with SetFolderOfIcon.
wxTreeItemId FindSetNode(wxTreeCtrl* tree, const wxString& folder) {
    if (!tree || folder.empty() || !tree->GetRootItem().IsOk()) return wxTreeItemId();
    wxTreeItemIdValue familyCookie;
    const wxTreeItemId root = tree->GetRootItem();
    for (wxTreeItemId family = tree->GetFirstChild(root, familyCookie); family.IsOk();
         family = tree->GetNextChild(root, familyCookie)) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId node = tree->GetFirstChild(family, cookie); node.IsOk();
             node = tree->GetNextChild(family, cookie)) {
            const vmTreeDirData* data = DataOf(tree, node);
            if (data && !data->family && !data->searchResultsNode && data->folderPath == folder) return node;
        }
    }
    return wxTreeItemId();
}

// Example: "<custom>/Fam/Set/small/a.svg" gives "<custom>/Fam/Set" after dropping "small", then
// "<stock>/Fam/Set" after the root swap. That is the place set nodes store.
wxString SetFolderOfIcon(const wxString& iconPath) {
    wxString folder = GetFolderPath(iconPath);
    const wxString last = folder.AfterLast('/').Lower();
    if (last == "large" || last == "small") folder = GetFolderPath(folder);
    if (!gCustomIconsRoot.empty() && folder.StartsWith(gCustomIconsRoot + "/"))
        folder = ReplacePathRoot(folder, gCustomIconsRoot, gStockIconsRoot);
    return folder;
}

wxTreeItemId ShowSearchResultsNode(wxTreeCtrl* tree, const wxString& text) {
    if (!tree) return wxTreeItemId();
    const wxTreeItemId selected = tree->GetSelection();
    if (!selected.IsOk()) return wxTreeItemId();
    wxTreeItemId familyNode;
    // The family is either the selected node itself or the parent of a selected set; any other
    // selection gives an invalid id.
    if (const vmTreeDirData* data = DataOf(tree, selected); data && data->family) {
        familyNode = selected;
    } else {
        const wxTreeItemId parent = tree->GetItemParent(selected);
        if (const vmTreeDirData* up = DataOf(tree, parent); up && up->family) familyNode = parent;
    }
    if (!familyNode.IsOk()) return wxTreeItemId();
    const vmTreeDirData* family = DataOf(tree, familyNode);
    const wxString folder = family->folderPath;
    const wxString overlays = family->overlaysFolder;
    const wxString displayName = family->familyDisplayName;

    wxTreeItemIdValue cookie;
    wxTreeItemId node = tree->GetFirstChild(familyNode, cookie);
    // A search node is reused only when it is the family's first child. Otherwise a new one is
    // inserted at position 0, which keeps it first.
    if (vmTreeDirData* existing = DataOf(tree, node); existing && existing->searchResultsNode) {
        existing->searchText = text;
        existing->familyDisplayName = displayName;
    } else {
        auto* data = new vmTreeDirData(folder, overlays, false, true, false, text);
        data->familyDisplayName = displayName;
        node = tree->InsertItem(familyNode, 0, _("Search Results"), kTreeImageFind, kTreeImageFind, data);
    }
    tree->Expand(familyNode);
    tree->SelectItem(node);
    tree->EnsureVisible(node);
    tree->SetFocus();

    // The globals point at the family folder itself, and the custom folder is its place below the
    // custom root.
    gCurrentIconSetFolder = folder;
    gCurrentCustomIconsFolder = ReplacePathRoot(folder, gStockIconsRoot, gCustomIconsRoot);
    gCurrentOverlaysFolder = overlays;
    return node;
}
