// The main window's command table: which handler each command reaches, the update-UI rules fed
// with the state of the windows, and the view commands.
#include "MainFrame.h"

#include "Layout.h"
#include "controls/ThumbnailCtrl.h"
#include "library/BrowsingViews.h"
#include "controls/ToggleButton.h"
#include "library/DocumentsNotebook.h"
#include "library/GenerationPreview.h"
#include "library/IconPanel.h"
#include "library/VmIconCollectionView.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"

#include <wx/aui/auibook.h>
#include <wx/clipbrd.h>
#include <wx/fileconf.h>
#include <wx/treectrl.h>

#include <algorithm>

// BindCommands binds the frame's events and menu ids. Order matters: every BindCommand call must
// come before the pending loop below, because that loop reads m_workingCommands to decide which
// ids get the not-available handler.
void MainFrame::BindCommands() {
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
    Bind(wxEVT_IDLE, &MainFrame::OnIdle, this);
    Bind(wxEVT_TIMER, &MainFrame::OnStartupTimer, this, cmd::kStartupTimer);

    // Commands that work now; every other id of the command table is taken and does nothing yet.
    Bind(wxEVT_CLIPBOARD_CHANGED, &MainFrame::OnClipboardChecked, this);
    BindCommand(cmd::kExit, &MainFrame::OnExit);
    BindCommand(cmd::kNewCollection, &MainFrame::OnNewCollection);
    BindCommand(cmd::kOpenCollection, &MainFrame::OnOpenCollection);
    BindCommand(cmd::kSaveCollection, &MainFrame::OnSaveCollection);
    BindCommand(cmd::kSaveCollectionAs, &MainFrame::OnSaveCollectionAs);
    BindCommand(cmd::kCloseCollection, &MainFrame::OnCloseCollection);
    // One handler takes the whole recent-file id range. OnRecentFile turns the id into a history
    // index by subtracting kRecentFirst, so kRecentFirst + 2 opens the third history entry.
    Bind(wxEVT_MENU, &MainFrame::OnRecentFile, this, cmd::kRecentFirst, cmd::kRecentLast);
    Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &MainFrame::OnNotebookPageClose, this);
    Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSED, &MainFrame::OnNotebookPageClosed, this);
    BindCommand(cmd::kRestoreDefaultLayout, &MainFrame::OnRestoreDefaultLayout);
    // Both pane toggles share one handler, which tells them apart by the event id.
    BindCommand(cmd::kToggleGenerationPane, &MainFrame::OnTogglePane);
    BindCommand(cmd::kToggleCollectionsPane, &MainFrame::OnTogglePane);
    BindCommand(cmd::kToggleGrid, &MainFrame::OnToggleGrid);
    BindCommand(cmd::kToggleAnchorPoints, &MainFrame::OnToggleAnchorPoints);
    BindCommand(cmd::kToggleControlPoints, &MainFrame::OnToggleControlPoints);
    BindCommand(cmd::kDarkModeIcons, &MainFrame::OnDarkModeIconsCommand);
    BindBrowseEvents();
    BindIconPanelCommands();
    BindGenerationRunCommands();
    BindStartupCommands();
    BindCollectionCommands();
    BindIconFileCommands();
    BindSheetCommands();
    BindHelpCommands();
    BindUpdateCheckCommands();
    BindUpdateDownloadCommands();

    // Every id of the table that no handler took yet says so when chosen.
    std::vector<int> pending = {cmd::kHelp, cmd::kAbout, cmd::kPreferences};
    // The loop takes every integer from kNewCollection to kChangeLanguage, so any id numbered
    // inside that span is included.
    for (int id = cmd::kNewCollection; id <= cmd::kChangeLanguage; ++id) pending.push_back(id);
    pending.push_back(cmd::kStartupCommand);
    // Ids recorded by BindCommand are skipped. Ids bound with a plain Bind are not recorded, so
    // they are not skipped here.
    for (int id : pending)
        if (std::find(m_workingCommands.begin(), m_workingCommands.end(), id) == m_workingCommands.end())
            Bind(wxEVT_MENU, &MainFrame::OnCommandNotAvailable, this, id);

    // Each rule binding covers a range of ids, and all of them reach OnUpdateCommand, which looks
    // up the rule for the single id of the event.
    for (const RuleBinding& binding : UpdateRuleBindings())
        Bind(wxEVT_UPDATE_UI, &MainFrame::OnUpdateCommand, this, binding.firstId, binding.lastId);
}

// The id is recorded so that the pending loop in BindCommands leaves it out.
void MainFrame::BindCommand(int id, void (MainFrame::*handler)(wxCommandEvent&)) {
    Bind(wxEVT_MENU, handler, this, id);
    m_workingCommands.push_back(id);
}

// A fresh snapshot is built on every call. OnUpdateCommand calls it for each update-UI event, so
// each rule sees the windows as they are at that moment. Without an active collection view, the
// collection fields stay as CommandState s was constructed.
CommandState MainFrame::GatherCommandState() {
    CommandState s;
    wxAuiNotebook* notebook = DocumentsNotebook();
    s.notebookExists = notebook != nullptr;
    s.documentPages = notebook ? int(notebook->GetPageCount()) : 0;

    VmIconCollectionView* focusCollection = nullptr;
    // FocusedViewPart reports through its argument the collection view it found, if any. A
    // non-null pointer afterwards sets focusGivesCollection.
    s.focus = FocusedView(FocusedViewPart(&focusCollection));
    s.focusGivesCollection = focusCollection != nullptr;

    if (VmIconCollectionView* view = GetActiveCollectionView()) {
        s.hasCollection = true;
        s.collectionItems = view->GetCount();
        // A selection counts only when the view has items and GetSelection is not -1, so an empty
        // view never reports one.
        s.collectionHasSelection = s.collectionItems > 0 && view->GetSelection() != -1;
        s.undoPosition = int(view->GetModel().GetUndoPosition());
        s.undoRecords = int(view->GetModel().GetUndoCount());
    }
    // The clipboard is asked in the background (see OnStartupTimer); this is its last answer.
    s.clipboardHasIcons = m_clipboardHasIcons;

    // The browsing views list nothing until icon sets are loaded into them.
    auto* icons = dynamic_cast<wxThumbnailCtrl*>(gIconsView);
    s.iconsSelected = !gSelectedIconFiles.empty();
    s.editableIconsSelected = EditableIconsSelected();
    s.overlaysSelected = !gSelectedOverlayFiles.empty();
    // A missing icons view, or one that is not a wxThumbnailCtrl, reads as absent with zero items.
    s.iconsViewExists = icons != nullptr;
    s.iconsViewItems = icons ? icons->GetCount() : 0;
    s.searchMode = gSearchMode;
    s.iconSetHasInformation = !gCurrentIconSetInfo.Name.empty();
    // A second cast, to the derived type. If gIconsView is not that type, iconsViewListsSearch is
    // false.
    auto* iconsView = dynamic_cast<vmIconThumbnailCtrl*>(gIconsView);
    s.iconsViewListsSearch = iconsView && iconsView->IsSearchResults();

    // The panes are looked up by the same names that OnTogglePane uses.
    s.generationPaneShown = m_mgr.GetPane("generation").IsShown();
    s.documentsPaneShown = m_mgr.GetPane("documents").IsShown();
    s.iconPanelDarkMode = gIconPanelDarkMode;
    s.showGrid = gShowGenerationPanelGrid;
    s.showAnchorPoints = gShowGenerationPanelAnchorPoints;
    s.showControlPoints = gShowGenerationPanelControlPoints;
    return s;
}

// An id without a rule leaves the event untouched. Each half of the outcome is optional, so a rule
// that sets only enable leaves the item's check state as it is.
void MainFrame::OnUpdateCommand(wxUpdateUIEvent& event) {
    const std::optional<UpdateRule> rule = RuleForCommand(event.GetId());
    if (!rule) return;
    const RuleOutcome outcome = EvaluateRule(*rule, GatherCommandState());
    if (outcome.enable) event.Enable(*outcome.enable);
    if (outcome.check) event.Check(*outcome.check);
}

void MainFrame::OnCommandNotAvailable(wxCommandEvent&) {
    // The work of this command comes with a later part of the program: nothing happens, and
    // nothing claims that something did.
}

// Close() sends a close event, which reaches the OnClose handler bound above, so quitting from the
// menu takes the same path as closing the window.
void MainFrame::OnExit(wxCommandEvent&) { Close(); }

void MainFrame::OnRestoreDefaultLayout(wxCommandEvent&) {
    // Without a config the layout is not restored, but Update still runs.
    if (gConfig) RestoreDefaultLayout(*gConfig, m_mgr);
    m_mgr.Update();
}

// Hiding a pane remembers the size of its dock, and showing it again puts that size back. A saved
// size of -1 means nothing was stored yet, so the dock keeps the size the layout gives it.
void MainFrame::OnTogglePane(wxCommandEvent& event) {
    const bool generation = event.GetId() == cmd::kToggleGenerationPane;
    wxAuiPaneInfo& pane = m_mgr.GetPane(generation ? "generation" : "documents");
    if (!pane.IsOk()) return;
    int& savedSize = generation ? m_savedGenerationDockSize : m_savedCollectionsDockSize;
    auto findDock = [&](const wxAuiPaneInfo& info) -> wxAuiDockInfo* {
        wxAuiDockInfoArray& docks = m_mgr.Docks();
        for (size_t i = 0; i < docks.GetCount(); ++i) {
            wxAuiDockInfo& dock = docks[i];
            // A dock matches the pane only when direction, layer and row all agree.
            if (dock.dock_direction == info.dock_direction && dock.dock_layer == info.dock_layer &&
                dock.dock_row == info.dock_row)
                return &dock;
        }
        return nullptr;
    };
    if (!pane.IsShown()) {
        pane.Show();
        // The first Update creates the dock for the newly shown pane so that findDock can find it.
        // The second Update lays out the restored size.
        m_mgr.Update();
        if (wxAuiDockInfo* dock = findDock(pane); dock && savedSize != -1) dock->size = savedSize;
        m_mgr.Update();
    } else {
        // The size is read before Hide, while the pane's dock is still in the manager's list.
        if (wxAuiDockInfo* dock = findDock(pane)) savedSize = dock->size;
        pane.Hide();
        m_mgr.Update();
    }
}

// Each view toggle writes its option and flushes at once, so the choice is on disk right away.
// Both the panel and its preview repaint.
void MainFrame::OnToggleGrid(wxCommandEvent&) {
    gShowGenerationPanelGrid = !gShowGenerationPanelGrid;
    if (gConfig) {
        gConfig->Write("Options/ShowGenerationPanelGrid", gShowGenerationPanelGrid);
        gConfig->Flush();
    }
    if (gGenerationPanel) gGenerationPanel->Refresh(true);
    if (gGenerationPreview) gGenerationPreview->Refresh(true);
}

void MainFrame::OnToggleAnchorPoints(wxCommandEvent&) {
    gShowGenerationPanelAnchorPoints = !gShowGenerationPanelAnchorPoints;
    // Control points depend on anchor points. Hiding anchors also hides control points, and both
    // keys are written so the stored pair stays consistent.
    if (!gShowGenerationPanelAnchorPoints) gShowGenerationPanelControlPoints = false;
    if (gConfig) {
        gConfig->Write("Options/ShowGenerationPanelAnchorPoints", gShowGenerationPanelAnchorPoints);
        gConfig->Write("Options/ShowGenerationPanelControlPoints", gShowGenerationPanelControlPoints);
        gConfig->Flush();
    }
    // Only a preview of type vmGenerationReportCtrl is invalidated; any other preview stays as
    // drawn.
    if (auto* preview = dynamic_cast<vmGenerationReportCtrl*>(gGenerationPreview)) preview->Invalidate();
}

void MainFrame::OnToggleControlPoints(wxCommandEvent&) {
    gShowGenerationPanelControlPoints = !gShowGenerationPanelControlPoints;
    // This is the converse rule: showing control points turns anchor points on as well. Example:
    // with both off, this command leaves both on.
    if (gShowGenerationPanelControlPoints) gShowGenerationPanelAnchorPoints = true;
    if (gConfig) {
        gConfig->Write("Options/ShowGenerationPanelControlPoints", gShowGenerationPanelControlPoints);
        gConfig->Write("Options/ShowGenerationPanelAnchorPoints", gShowGenerationPanelAnchorPoints);
        gConfig->Flush();
    }
    if (auto* preview = dynamic_cast<vmGenerationReportCtrl*>(gGenerationPreview)) preview->Invalidate();
}

void MainFrame::OnDarkModeIconsCommand(wxCommandEvent&) {
    gIconPanelDarkMode = !gIconPanelDarkMode;
    // The switch of the icon panel follows the menu.
    if (gIconPanelDarkToggle) {
        // The switch's state is set directly and then redrawn, so it matches the menu without
        // another toggle command.
        gIconPanelDarkToggle->m_state = gIconPanelDarkMode;
        gIconPanelDarkToggle->Redraw();
    }
    if (gConfig) {
        gConfig->Write("Options/IconPanelDarkMode", gIconPanelDarkMode);
        gConfig->Flush();
    }
    RerenderViewsInDarkMode();
}
