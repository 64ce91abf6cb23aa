// Browsing in the main window: the icon-set tree, the icons and overlays views, their selection
// lists, context menus, the search command and the timer steps that refill the views.
#include "MainFrame.h"

#include "SelectionQueries.h"
#include "Startup.h"
#include "dialogs/FindDialog.h"

#include "controls/MessageBox.h"
#include "controls/ThemeColours.h"
#include "controls/ThumbnailCtrl.h"
#include "generation/ExternalPrograms.h"
#include "library/BrowsingViews.h"
#include "library/DocumentsNotebook.h"
#include "library/GenerationPreview.h"
#include "library/IconPanel.h"
#include "library/IconSearch.h"
#include "library/IconSetLists.h"
#include "library/IconSetTree.h"
#include "library/VmIconCollectionView.h"
#include "utilities/CommandIds.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"
#include "utilities/RefusedIconSetInfo.h"
#include "utilities/Menus.h"

#include <wx/aui/auibook.h>
#include <wx/fileconf.h>
#include <wx/menu.h>
#include <wx/textdlg.h>
#include <wx/treectrl.h>
#include <wx/utils.h>
#include <wx/webview.h>

namespace {

const wxString kNbsp(wxUniChar(0x00A0));

vmIconThumbnailCtrl* IconsView() { return dynamic_cast<vmIconThumbnailCtrl*>(gIconsView); }
vmOverlayThumbnailCtrl* OverlaysView() { return dynamic_cast<vmOverlayThumbnailCtrl*>(gOverlaysView); }

vmTreeDirData* TreeData(const wxTreeItemId& item) {
    if (!gIconSetTree || !item.IsOk()) return nullptr;
    return dynamic_cast<vmTreeDirData*>(gIconSetTree->GetItemData(item));
}

// Says the icon-set information files refused since the last time, in one message; the timer
// runs on under the message, which is not shown twice at once nor over another start-up message.
void SayRefusedIconSetInfo(wxWindow* parent) {
    static bool saying = false;
    if (saying || gStartupTimerBusy) return;
    const std::vector<RefusedIconSetInfo> refused = TakeRefusedIconSetInfo();
    if (refused.empty()) return;
    wxString message;
    for (const RefusedIconSetInfo& r : refused) {
        if (!message.empty()) message += "\n\n";
        message += wxString::Format(_("The information of the icon set \"%s\" could not be read and is left out:"), r.set) +
                   "\n" + r.why + "\n" + r.path;
    }
    saying = true;
    ShowMessageBox(message, wxOK | wxICON_WARNING, "", "", parent);
    saying = false;
}

}  // namespace

void MainFrame::InitBrowsing() {
    gBrowsingHost.selectionChanged = [this](wxWindow* view) {
        if (view == gIconsView)
            m_iconsSelectionDirty = true;
        else
            m_overlaysSelectionDirty = true;
        FlushBrowseSelection();
    };
    gBrowsingHost.activeCollection = [this] { return GetActiveCollectionView(); };
    gBrowsingHost.compositionSettings = [] {
        IconCompositionSettings settings;
        settings = GetCurrentCompositionSettings();
        return settings;
    };

    // The tree was built before the handlers were bound: take its selection as the handler would.
    if (gIconSetTree) {
        const wxTreeItemId selected = gIconSetTree->GetSelection();
        if (vmTreeDirData* data = TreeData(selected)) {
            if (!data->family) gIconSetTree->SetItemBold(selected);
            gIconSetTree->SetItemTextColour(selected, MarkedTreeNodeColour());
            gLastSelectedTreeItem = selected;
            gFamilyNodeSelected = data->family;
            m_showIntroPage = data->family;
            // Like every selection, the one made while building (the first family on a first
            // start) is remembered for the next start.
            if (gConfig) {
                gConfig->Write("Folders/CurrentStockIcons", data->folderPath);
                gConfig->Flush();
            }
        }
    }
    gSearchMode = false;
    gCurrentCustomIconsFolder = ReplacePathRoot(gCurrentIconSetFolder, gStockIconsRoot, gCustomIconsRoot);
    LoadOverlayFiles();
    LoadIconSetIcons(GetSelectedTreeData(gIconSetTree));
    m_refreshIcons = true;
}

void MainFrame::EndBrowsing() { gBrowsingHost = BrowsingHost(); }

void MainFrame::BindBrowseEvents() {
    Bind(wxEVT_TREE_SEL_CHANGING, &MainFrame::OnIconSetTreeSelChanging, this, cmd::kIconSetTree);
    Bind(wxEVT_TREE_SEL_CHANGED, &MainFrame::OnIconSetTreeSelChanged, this, cmd::kIconSetTree);
    Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &MainFrame::OnIconSetTreeContextMenu, this, cmd::kIconSetTree);
    for (int id : {int(cmd::kIconsView), int(cmd::kOverlaysView)}) {
        const bool icons = id == cmd::kIconsView;
        Bind(wxEVT_THUMBNAIL_RIGHT_CLICK,
             icons ? &MainFrame::OnIconsViewContextMenu : &MainFrame::OnOverlaysViewContextMenu, this, id);
        Bind(wxEVT_THUMBNAIL_LEFT_DCLICK, [](wxThumbnailEvent&) {}, id);
        const auto changed = icons ? &MainFrame::OnIconsViewSelectionChanged : &MainFrame::OnOverlaysViewSelectionChanged;
        Bind(wxEVT_THUMBNAIL_ITEM_SELECTED, changed, this, id);
        Bind(wxEVT_THUMBNAIL_ITEM_DESELECTED, changed, this, id);
    }
    BindCommand(cmd::kSelectAll, &MainFrame::OnSelectAll);
    BindCommand(cmd::kSelectNone, &MainFrame::OnSelectNone);
    BindCommand(cmd::kFind, &MainFrame::OnFind);
    BindCommand(cmd::kLocateIconInSet, &MainFrame::OnLocateIconInSet);
}

// ---- Views ------------------------------------------------------------------------------------

void MainFrame::FillIconsView() {
    vmIconThumbnailCtrl* view = IconsView();
    if (!view) return;
    wxBusyCursor busy;
    view->BeginUpdate();
    view->Clear();
    view->Scroll(0, 0);
    int located = -1;
    for (size_t i = 0; i < gIconFiles.size(); ++i) {
        view->Append(MakeIconViewItem(gIconFiles[i]));
        if (!gIconToLocate.empty() && gIconToLocate == FileStem(gIconFiles[i])) {
            located = int(i);
            gIconToLocate.clear();
        }
    }
    view->SetSearchResults(gSearchMode);
    view->EndUpdate();
    if (located >= 0) {
        view->Select(located, true);
        view->EnsureVisible(located);
    }
    view->Refresh();
    UpdateSelectedIcons();
    UpdateSelectionCounts();
    if (auto* panel = dynamic_cast<vmIconPanel*>(gIconPanel)) panel->UpdateIconSetInfo();
    RefreshGenerationPanel();

    SetBrowsingCaptions();
    if (gIconPanelWebView && gIconPanelWebView->IsShownOnScreen()) {
        Refresh(false);
        Update();
    } else if (gMainFrameReady) {
        m_mgr.Update();
    }
}

void MainFrame::SetBrowsingCaptions() {
    // Each caption counts what its view shows; the title bars show it at the next update of the
    // panes' manager.
    const vmIconThumbnailCtrl* icons = IconsView();
    const vmOverlayThumbnailCtrl* overlays = OverlaysView();
    const int iconCount = icons ? icons->GetCount() : int(gIconFiles.size());
    const int overlayCount = overlays ? overlays->GetCount() : int(gOverlayFiles.size());
    wxString caption = kNbsp + _("Icons");
    if (const vmTreeDirData* node = GetSelectedTreeData(gIconSetTree)) {
        const int count = iconCount;
        if (node->family) {
            caption = kNbsp + node->familyDisplayName;
        } else if (node->searchResultsNode) {
            caption = kNbsp + node->familyDisplayName +
                      (count > 0 ? wxString::Format(wxPLURAL(" - Search Results for \"%s\" (%d icon)",
                                                             " - Search Results for \"%s\" (%d icons)", unsigned(count)),
                                                    node->searchText, count)
                                 : wxString::Format(_(" - Search Results for \"%s\""), node->searchText));
        } else {
            caption = kNbsp + node->familyDisplayName + " - " + node->setName + wxString::Format(" (%d)", count);
        }
    }
    m_mgr.GetPane("thumbnails_icons").Caption(caption);
    m_mgr.GetPane("thumbnails_overlays").Caption(kNbsp + _("Overlays") + wxString::Format(" (%d)", overlayCount));
    m_mgr.GetPane("icon_sets").Caption(kNbsp + _("Icon Sets"));
}

void MainFrame::FillOverlaysView() {
    vmOverlayThumbnailCtrl* view = OverlaysView();
    if (!view) return;
    wxBusyCursor busy;
    view->BeginUpdate();
    view->Clear();
    view->Scroll(0, 0);
    for (const wxString& path : gOverlayFiles) view->Append(MakeOverlayViewItem(path));
    // A family without overlays says so, rather than leaving an empty pane to guess at.
    view->SetEmptyNote(gCurrentOverlaysFolder.empty() ? wxString() : _("This icon family has no overlays."));
    view->EndUpdate();
    view->Refresh();
    UpdateSelectedOverlays();
    UpdateSelectionCounts();
    RefreshGenerationPanel();
    SetBrowsingCaptions();
    if (gMainFrameReady) m_mgr.Update();  // the title bars are drawn again by the manager
}

void MainFrame::RefreshCustomIconsView() {
    vmIconThumbnailCtrl* view = IconsView();
    if (!view || view->GetCount() == 0) return;
    // A set of tens of thousands of icons is checked a part at a time, and only that part of the
    // view is looked at (all of it when the part reaches the end and new files are looked for),
    // so that the check costs about the same each second whatever the size of the set.
    constexpr size_t kFilesCheckedPerStep = 2000;
    const size_t count = size_t(view->GetCount());
    const size_t from = m_customCheckFrom < count ? m_customCheckFrom : 0;
    const size_t end = count - from <= kFilesCheckedPerStep ? count : from + kFilesCheckedPerStep;
    std::vector<ShownIcon> shown(count);
    for (size_t i = end == count ? 0 : from; i < end; ++i) {
        const auto* item = dynamic_cast<wxImageThumbnailItem*>(view->GetItem(int(i)));
        if (!item) continue;
        shown[i] = ShownIcon{item->GetFilename(), item->GetBitmap().IsOk(), item->GetFileTime(), item->HasError()};
    }
    const CustomIconsRefresh plan = PlanCustomIconsRefresh(shown, from, kFilesCheckedPerStep, m_customCheckFrom);
    using Action = CustomIconsRefresh::Action;
    switch (plan.action) {
    case Action::kRemove:
        view->Delete(plan.removeIndex);
        ApplyCustomIconsRefresh(plan);
        break;
    case Action::kReload:
        for (int index : plan.reload) {
            view->ReloadItem(index);
            // The badge follows the new load: a repaired file loses it, a broken one gets it.
            if (auto* item = dynamic_cast<wxImageThumbnailItem*>(view->GetItem(index)))
                item->SetError(!item->GetBitmap().IsOk());
        }
        break;
    case Action::kAdd:
        ApplyCustomIconsRefresh(plan);
        // The user may be working in the view: the keyboard goes on from the focused icon.
        view->InsertKeepingMarks(MakeIconViewItem(plan.path), plan.insertIndex);
        break;
    case Action::kNone:
        break;
    }
    if (plan.action == Action::kRemove || plan.action == Action::kAdd) {
        UpdateSelectedIcons();
        UpdateSelectionCounts();
        RefreshGenerationPanel();
        SetBrowsingCaptions();  // the icons pane's count follows the files
        if (gMainFrameReady) m_mgr.Update();
    }
    if (plan.action != Action::kNone) view->Refresh();
    // The generation preview draws the shown icon again when its file changed on disk.
    if (auto* preview = dynamic_cast<vmGenerationReportCtrl*>(gGenerationPreview)) preview->CheckSourceFilesChanged();
}

void MainFrame::BrowseTimerTick() {
    // The overlays first: their lists load the family's overlay information into the current
    // set's record, which the icons' lists then replace with the shown set's own.
    if (m_refreshOverlays) {
        LoadOverlayFiles();
        FillOverlaysView();
        m_refreshOverlays = false;
    }
    if (m_refreshIcons) {
        LoadIconSetIcons(GetSelectedTreeData(gIconSetTree));
        FillIconsView();
        if (!m_showIntroPage) ShowOverlaysPane(true);
        m_refreshIcons = false;
    }
    if (m_showIntroPage) {
        ShowOverlaysPane(false);
        ShowIntroPage();
        m_showIntroPage = false;
    }
    if (m_timerTicks % 10 == 0) RefreshCustomIconsView();
    SayRefusedIconSetInfo(this);
}

// ---- Selection --------------------------------------------------------------------------------

void MainFrame::FlushBrowseSelection() {
    // The views send one event per changed item; a range or select-all would otherwise rebuild
    // the lists and repaint the generation panel once per item. The work runs once, afterwards.
    if (m_selectionFlushPending) return;
    m_selectionFlushPending = true;
    CallAfter([this] {
        m_selectionFlushPending = false;
        ApplyBrowseSelection();
    });
}

void MainFrame::ApplyBrowseSelection() {
    if (!m_iconsSelectionDirty && !m_overlaysSelectionDirty) return;
    if (m_iconsSelectionDirty) UpdateSelectedIcons();
    if (m_overlaysSelectionDirty) UpdateSelectedOverlays();
    m_iconsSelectionDirty = m_overlaysSelectionDirty = false;
    UpdateSelectionCounts();
    RefreshGenerationPanel();
}

void MainFrame::OnIconsViewSelectionChanged(wxThumbnailEvent&) {
    m_iconsSelectionDirty = true;
    FlushBrowseSelection();
}

void MainFrame::OnOverlaysViewSelectionChanged(wxThumbnailEvent&) {
    m_overlaysSelectionDirty = true;
    FlushBrowseSelection();
}

namespace {

// The grid that select all and select none act on: the icons view (1), the overlays view (2) or
// the active collection (4), by the keyboard focus; null otherwise.
wxThumbnailCtrl* FocusedGrid(MainFrame& frame, int& focused) {
    VmIconCollectionView* collection = nullptr;
    focused = frame.FocusedViewPart(&collection);
    if (focused == 1) return dynamic_cast<wxThumbnailCtrl*>(gIconsView);
    if (focused == 2) return dynamic_cast<wxThumbnailCtrl*>(gOverlaysView);
    return focused == 4 ? collection : nullptr;
}

}  // namespace

void MainFrame::AfterGridSelectionCommand(int focused) {
    if (focused == 1) UpdateSelectedIcons();
    if (focused == 2) UpdateSelectedOverlays();
    UpdateSelectionCounts();
    RefreshGenerationPanel();
}

void MainFrame::OnSelectAll(wxCommandEvent&) {
    int focused = 0;
    wxThumbnailCtrl* view = FocusedGrid(*this, focused);
    if (!view) return;
    wxCommandEvent selectAll(wxEVT_MENU, wxID_SELECTALL);
    view->GetEventHandler()->ProcessEvent(selectAll);
    view->Refresh();
    AfterGridSelectionCommand(focused);
}

void MainFrame::OnSelectNone(wxCommandEvent&) {
    int focused = 0;
    wxThumbnailCtrl* view = FocusedGrid(*this, focused);
    if (!view) return;
    view->BeginUpdate();
    view->ClearSelections();
    view->EndUpdate();
    view->Refresh();
    AfterGridSelectionCommand(focused);
}

// ---- Context menus ----------------------------------------------------------------------------

void MainFrame::OnIconsViewContextMenu(wxThumbnailEvent&) {
    vmIconThumbnailCtrl* view = IconsView();
    if (!view) return;
    // The right click has just selected the cell: the menu's states and commands see it now.
    ApplyBrowseSelection();
    const bool search = view->IsSearchResults();
    if (search && view->GetCount() == 0) return;
    wxMenu menu;
    if (search) {
        AppendMenuItemWithBitmap(&menu, cmd::kLocateIconInSet, _("Locate Icon In Set"), gBmpLocation);
        menu.AppendSeparator();
    }
    AppendMenuItemWithBitmap(&menu, cmd::kAddSelectedIconsToCollection, _("Add To Collection"), gBmpAddToCollectionMenu);
    AppendMenuItemWithBitmap(&menu, cmd::kCreateGeneratedIconFiles, _("Create Icon Files...\tF3"), gBmpGenerateIcons);
    if (!search) {
        menu.AppendSeparator();
        AppendMenuItemWithBitmap(&menu, cmd::kEditIcon, _("Edit Icon"), gBmpEdit);
        auto* editors = new wxMenu;
        for (size_t i = 0; i < gEditorNames.size() && int(i) <= cmd::kEditIconWithLast - cmd::kEditIconWithFirst; ++i)
            AppendMenuItem(editors, cmd::kEditIconWithFirst + int(i), gEditorNames[i]);
        wxMenuItem* editWith = menu.AppendSubMenu(editors, _("Edit Icon With"));
        editWith->Enable(!gEditorNames.empty());
        AppendMenuItemWithBitmap(&menu, cmd::kDuplicateForEdition, _("Duplicate For Edition\tCtrl+D"), gBmpDuplicate);
        AppendMenuItem(&menu, cmd::kViewInFolder, _("View In Folder..."));
        menu.AppendCheckItem(cmd::kDarkModeIcons, _("Dark Mode Icons"));
        menu.AppendSeparator();
        AppendMenuItem(&menu, cmd::kRenameIcons, _("Rename..."));
        AppendMenuItem(&menu, cmd::kDeleteIcons, _("Delete"));
    }
    menu.AppendSeparator();
    AppendMenuItemWithBitmap(&menu, cmd::kFind, _("Find..."), gBmpFind);
    AppendMenuItem(&menu, cmd::kSelectAll, _("Select All"));
    AppendMenuItem(&menu, cmd::kSelectNone, _("Select None"));
    menu.AppendSeparator();
    AppendMenuItemWithBitmap(&menu, cmd::kProperties, _("Icon Set Properties"), gBmpProperties);
    PopupViewMenu(view, menu);
}

void MainFrame::OnOverlaysViewContextMenu(wxThumbnailEvent&) {
    ApplyBrowseSelection();  // the cell the right click selected counts in the menu
    wxMenu menu;
    AppendMenuItemWithBitmap(&menu, cmd::kApplyOverlaysToCollection, _("Apply To Collection"), gBmpAddToCollectionMenu);
    menu.AppendSeparator();
    AppendMenuItem(&menu, cmd::kSelectAll, _("Select All"));
    AppendMenuItem(&menu, cmd::kSelectNone, _("Select None"));
    PopupViewMenu(gOverlaysView, menu);
}

// ---- Icon-set tree ----------------------------------------------------------------------------

wxString MainFrame::GetSelectedTreeFolder() { return ::GetSelectedTreeFolder(gIconSetTree); }
wxString MainFrame::GetSelectedTreeOverlaysFolder() { return ::GetSelectedTreeOverlaysFolder(gIconSetTree); }

void MainFrame::OnIconSetTreeSelChanging(wxTreeEvent& event) {
    event.Skip();
    const vmTreeDirData* data = TreeData(gLastSelectedTreeItem);
    if (!data) return;
    if (!data->family && !data->isNew) gIconSetTree->SetItemBold(gLastSelectedTreeItem, false);
    gIconSetTree->SetItemTextColour(gLastSelectedTreeItem, MarkedTreeNodeColour());
}

void MainFrame::OnIconSetTreeSelChanged(wxTreeEvent& event) {
    event.Skip();
    if (!gIconSetTree) return;
    const wxTreeItemId item = event.GetItem();
    if (const vmTreeDirData* data = TreeData(item)) {
        if (!data->family) gIconSetTree->SetItemBold(item);
        gIconSetTree->SetItemTextColour(item, MarkedTreeNodeColour());
        gLastSelectedTreeItem = item;
    }
    const vmTreeDirData* selected = GetSelectedTreeData(gIconSetTree);
    const wxString folder = selected ? selected->folderPath : wxString();
    const wxString overlays = selected ? selected->overlaysFolder : wxString();
    const bool search = selected && selected->searchResultsNode;
    const bool family = selected && selected->family;
    if (folder != gCurrentIconSetFolder || search != gSearchMode) {
        gSearchMode = search;
        m_refreshIcons = true;
    }
    if (overlays != gCurrentOverlaysFolder) {
        gCurrentOverlaysFolder = overlays;
        m_refreshOverlays = true;
    }
    gFamilyNodeSelected = family;
    if (family && folder != gCurrentIconSetFolder) m_showIntroPage = true;
    gCurrentIconSetFolder = folder;
    gCurrentCustomIconsFolder = ReplacePathRoot(folder, gStockIconsRoot, gCustomIconsRoot);
    gCurrentIconSetInfo.SaveLineStroke();
    if (gConfig) {
        gConfig->Write("Folders/CurrentStockIcons", folder);
        gConfig->Flush();
    }
}

void MainFrame::OnIconSetTreeContextMenu(wxTreeEvent& event) {
    if (!gIconSetTree || !event.GetItem().IsOk()) return;
    gIconSetTree->SelectItem(event.GetItem());
    if (const vmTreeDirData* data = TreeData(event.GetItem())) gCurrentIconSetInfo.LoadInfo(data->folderPath);
    wxMenu menu;
    AppendMenuItemWithBitmap(&menu, cmd::kFind, _("Find\tCtrl+F"), gBmpFind);
    menu.AppendSeparator();
    AppendMenuItemWithBitmap(&menu, cmd::kProperties, _("Icon Set Properties"), gBmpProperties);
    // A family node (or a set without information) has no set information to show.
    menu.Enable(cmd::kProperties, !gCurrentIconSetInfo.Name.empty());
    PopupViewMenu(gIconSetTree, menu);
}

void MainFrame::OnLocateIconInSet(wxCommandEvent&) {
    if (gSelectedIconFiles.empty() || !gIconSetTree) return;
    const wxString icon = gSelectedIconFiles.front();
    const wxTreeItemId node = FindSetNode(gIconSetTree, SetFolderOfIcon(icon));
    if (!node.IsOk()) return;
    gIconSetTree->SelectItem(node);
    gIconSetTree->EnsureVisible(node);
    // The next fill of the icons view (the timer's, after the selection) selects the icon.
    gIconToLocate = FileStem(icon);
}

// ---- Search -----------------------------------------------------------------------------------

void MainFrame::OnFind(wxCommandEvent&) {
    wxString text;
    if (!ShowFindDialog(this, text)) return;
    text.Trim(true).Trim(false);
    if (!text.empty()) ShowSearchResults(text);
}

void MainFrame::ShowSearchResults(const wxString& text) {
    const wxTreeItemId node = ShowSearchResultsNode(gIconSetTree, text);
    vmTreeDirData* data = TreeData(node);
    if (!data) return;
    wxBusyCursor busy;
    SearchIconSets(gCurrentIconSetFolder, text);
    gSearchMode = true;
    data->searchResults = gSearchResultFiles;
    data->searchResultsSmall = gSearchResultFilesSmall;
    LoadIconSetIcons(data);
    FillIconsView();
    // The views are filled: the selection of the node asks for nothing more.
    m_refreshIcons = false;
}
