#pragma once
// The main window of Quillora: menus, toolbar and the five dockable panes (icon-set tree, icons,
// overlays, generated icons, collection documents), the command table and the theme services.

#include "CollectionCommands.h"
#include "CommandTable.h"
#include "Layout.h"
#include "generation/WorkList.h"
#include "library/DocumentsNotebook.h"

#include <atomic>
#include <memory>
#include <vector>

#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/thread.h>
#include <wx/timer.h>

class VmIconCollectionView;
class wxAuiDockArt;
class wxClipboardEvent;
class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxAuiToolBarEvent;
class wxFileHistory;
class wxPanel;
class wxScrollEvent;
class wxTreeCtrl;
class wxUpdateUIEvent;
class wxWebView;
class wxThumbnailEvent;
class wxTreeEvent;

namespace platform {
class WebRequestEvent;
}

/// The layout manager of the main window; it lends the pane toggles its docks.
class wxMyAuiManager : public wxAuiManager {
public:
    using wxAuiManager::wxAuiManager;
    wxAuiDockInfoArray& Docks() { return m_docks; }
};

/// The main window: parent of the dialogs and target of posted commands.
class MainFrame : public wxFrame {
public:
    /// Builds the whole window (not shown). Needs the configuration store, the options and the
    /// theme (gInterfaceColorMode) to be set up first.
    MainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
              long style);
    ~MainFrame() override;

    /// State changes of web requests: completion stores the text or moves the downloaded file into
    /// place, failure is logged, and the helper waiting for the request is released.
    void OnWebRequestState(platform::WebRequestEvent& event);

    /// The dock art of the layout manager.
    wxAuiDockArt* GetDockArt();
    /// Brings the generation panel's controls in line with the options and the selection and
    /// repaints the preview (nothing before the pane exists).
    void RefreshGenerationPanel();
    /// Sets the caption of the "generation" pane; no layout pass when it is unchanged.
    void SetGenerationPaneCaption(wxString text);
    /// Shows or hides the "overlays" pane; nothing while the window is being built.
    void ShowOverlaysPane(bool show);

    /// The layout manager (tests and the view commands read the panes through it).
    wxMyAuiManager& Manager() { return m_mgr; }
    /// The notebook of the "documents" pane, or null.
    wxAuiNotebook* DocumentsNotebook();
    /// The collection view of the selected documents page, or null.
    VmIconCollectionView* GetActiveCollectionView();
    /// Appends and selects a new empty collection named "Collection %d" (1, 2, ... per run).
    void NewCollection();
    /// Saves the collection of a documents page (-1: the selected one), asking for a file name
    /// when it has none yet. True when it was written.
    bool SaveCollection(int page);
    /// Opens a collection file into a new documents page, which becomes the selected one, and
    /// adds it to the recent files. False (nothing added) when it cannot be read, why (when given)
    /// saying why when the reader tells.
    bool OpenCollection(const wxString& path, wxString* why = nullptr);
    /// Saves a documents page (-1: the selected one) under the path; the page takes the file's
    /// name. A failure is shown and gives false.
    bool SaveCollectionAs(int page, const wxString& path);
    /// What the update-UI rules look at, gathered from the windows now.
    CommandState GatherCommandState();

    // Ending on request and recovery (MainFrameRecovery.cpp).
    /// A termination request (end of session, kill): writes every modified collection as a
    /// recovery copy at once, ends the open dialogs, and closes the window without questions once
    /// the program is back in its main loop (never from inside a dialog's loop).
    void RequestTermination();
    /// True once a termination request came.
    bool IsTerminating() const { return m_terminating; }
    /// Offers to reopen the recovery copies an earlier run left when it was ended with unsaved
    /// changes: Yes opens each as a modified document of its own file, No drops them.
    void OfferRecoveredDocuments();

    /// The thread that trims the thumbnail cache registers itself here when it starts and
    /// unregisters (null) from its destructor; both under the lock.
    void SetCacheThread(wxThread* thread);
    /// Set once closing asked the cache thread to stop; the thread checks it between files and
    /// ends. Closing then waits, without holding the lock, until the thread unregistered.
    bool CacheThreadStopRequested() const { return m_cacheThreadStop.load(); }

    // Collections (MainFrameCollections.cpp).
    /// The collection view's context menu as data, for the current selection.
    std::vector<ContextMenuEntry> CollectionContextMenu();
    /// Which part has the keyboard focus (see GetFocusedView); collection receives the active
    /// collection view once the browsing views and the generation preview are ruled out.
    int FocusedViewPart(VmIconCollectionView** collection = nullptr);
    /// The windows the focus query asks about; while a view's context menu is open, that view
    /// stands for the focus (the toolkit reports none of the views then).
    FocusParts CurrentFocusParts();
    /// Pops the menu up on the main window as the context menu of a view: until it closes (and
    /// while its command runs) the rules and handlers take that view as the focused one.
    void PopupViewMenu(wxWindow* view, wxMenu& menu, const wxPoint& at = wxDefaultPosition);
    /// Whether a selected item of the icons view is an existing file of the user's own (not a
    /// stock ".vmvi" icon).
    bool EditableIconsSelected();

    // Icon files (MainFrameIconFiles.cpp).
    /// Makes the editable copy of an icon file (the first free "name-N" below the custom icons
    /// root, with its small twin when the set has small icons) and selects it in the icons view.
    bool DuplicateIconForEdition(const wxString& source, wxString& largeCopy, wxString& smallCopy);
    /// Opens the first selected icon (an editable copy for a stock icon) and its small twin in
    /// the editor. False when nothing was opened.
    bool EditIconInEditor(const std::vector<int>& selection, const wxString& editor);

    // Browsing (MainFrameBrowse.cpp): the icon-set tree and the icons and overlays views.
    /// Replaces the icons view's items by gIconFiles and sets the pane captions.
    void FillIconsView();
    /// Replaces the overlays view's items by gOverlayFiles and sets its caption.
    void FillOverlaysView();
    /// One step of following the icon files of the icons view on disk (every second).
    void RefreshCustomIconsView();
    /// The captions of the icons, overlays and icon-set panes from the shown lists (no layout).
    void SetBrowsingCaptions();
    /// Searches the family of the selected tree node and shows the results.
    void ShowSearchResults(const wxString& text);
    wxString GetSelectedTreeFolder();
    wxString GetSelectedTreeOverlaysFolder();

    // Property sheets and copy and save commands (MainFrameSheets.cpp).
    /// The collection-icon sheet for the view's selection; after OK its values are applied as one
    /// undo step. True when they were applied.
    bool ShowCollectionProperties(VmIconCollectionView* view);
    /// The generated-icon sheet for the combination the generation pane shows.
    bool ShowGeneratedIconProperties();

private:
    wxTreeCtrl* CreateIconSetTree();
    wxAuiNotebook* CreateDocumentsNotebook();
    wxPanel* BuildIconPanel();
    /// Builds the generation panel; `rowsWidth` receives the width its rows of controls take
    /// side by side, unwrapped.
    wxPanel* BuildGenerationPanel(int& rowsWidth);
    void AddPanes();
    void BindCommands();
    void BindSheetCommands();
    void OnProperties(wxCommandEvent& event);
    void OnCollectionProperties(wxCommandEvent& event);
    void OnCopySaveCommand(wxCommandEvent& event);
    /// Binds a menu command to its handler and counts it among the commands that work.
    void BindCommand(int id, void (MainFrame::*handler)(wxCommandEvent&));

    void OnClose(wxCloseEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnStartupTimer(wxTimerEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    /// Commands whose work comes with later parts of the program: they do nothing yet.
    void OnCommandNotAvailable(wxCommandEvent& event);

    // Help, information and preferences (MainFrameHelp.cpp).
    void BindHelpCommands();
    void OnAbout(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnHelpToolDropDown(wxAuiToolBarEvent& event);
    void OnCommandLineUsage(wxCommandEvent& event);
    void OnWhatsNew(wxCommandEvent& event);
    void OnSuggest(wxCommandEvent& event);
    void OnChangeLanguage(wxCommandEvent& event);
    void OnPreferences(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnNewCollection(wxCommandEvent& event);
    void OnOpenCollection(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnSaveCollection(wxCommandEvent& event);
    void OnSaveCollectionAs(wxCommandEvent& event);
    void OnCloseCollection(wxCommandEvent& event);
    void OnNotebookPageClose(wxAuiNotebookEvent& event);
    void OnNotebookPageClosed(wxAuiNotebookEvent& event);
    /// Asks whether to save a modified collection page; false when the page must stay (Cancel,
    /// or the save failed or was cancelled).
    bool OfferToSave(int page, const wxString& shownName = wxString());

    void OnClipboardChecked(wxClipboardEvent& event);
    void OnRestoreDefaultLayout(wxCommandEvent& event);
    void OnTogglePane(wxCommandEvent& event);
    void OnToggleGrid(wxCommandEvent& event);
    void OnToggleAnchorPoints(wxCommandEvent& event);
    void OnToggleControlPoints(wxCommandEvent& event);
    void OnDarkModeIconsCommand(wxCommandEvent& event);

    // The generation pane (MainFrameGeneration.cpp) and the icons pane (MainFrameIconPanel.cpp).
    void BindIconPanelCommands();
    /// The browsing views and the generation preview drawn again in the current dark mode.
    void RerenderViewsInDarkMode();
    void OnIconDarkModeToggle(wxCommandEvent& event);
    void OnIconFilledToggle(wxCommandEvent& event);
    void OnIconBackgroundToggle(wxCommandEvent& event);
    void OnIconSizeSlider(wxScrollEvent& event);
    /// Loads the selected family's introduction page into the icon panel's web view.
    void ShowIntroPage();
    // Generation runs (MainFrameGenerationRuns.cpp).
    void BindGenerationRunCommands();
    /// The selected icons and overlays of the browsing views, for a selection run.
    SelectionFiles GatherGenerationSelection();
    void OnCreateCollectionIconFiles(wxCommandEvent& event);
    void OnCreateGeneratedIconFiles(wxCommandEvent& event);

    // The update check (MainFrameUpdateCheck.cpp).
    void BindUpdateCheckCommands();
    void OnCheckForUpdates(wxCommandEvent& event);

    // Deferred start-up work (MainFrameStartup.cpp).
    void BindStartupCommands();
    void OnStartupCommand(wxCommandEvent& event);
    /// Opens the documents of the command line on the first tick after the window is shown.
    void StartupTimerTick();

    // Collections and icon files (MainFrameCollections.cpp, MainFrameIconFiles.cpp).
    void BindCollectionCommands();
    void ShowCollectionsPane();
    VmIconCollectionView* ActiveOrNewCollectionView();
    void SetCollectionOverlayPosition(int32_t position);
    void SetGenerationOverlayPosition(int32_t position);
    void OnAddGeneratedIconsToCollection(wxCommandEvent& event);
    void OnAddCurrentIconToCollection(wxCommandEvent& event);
    void OnAddSelectedIconsToCollection(wxCommandEvent& event);
    void OnApplyOverlaysToCollection(wxCommandEvent& event);
    void OnCollectionOverlayPosition(wxCommandEvent& event);
    void OnRemoveOverlay(wxCommandEvent& event);
    void OnGenerationOverlayPosition(wxCommandEvent& event);
    void OnNoOverlay(wxCommandEvent& event);
    void OnOverlayPositionKey(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnCut(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnSortAscending(wxCommandEvent& event);
    void OnSortDescending(wxCommandEvent& event);
    void OnCollectionViewContextMenu(wxThumbnailEvent& event);
    void OnCollectionViewDoubleClick(wxThumbnailEvent& event);

    void BindIconFileCommands();
    /// After the icons view changed: its selection lists, the counts, the generation panel.
    void AfterIconFilesChanged();
    /// Deselects the selected stock icons (then AfterIconFilesChanged when any was).
    void DeselectStockIcons();
    void OnDuplicateForEdition(wxCommandEvent& event);
    void OnRenameIcons(wxCommandEvent& event);
    void OnDeleteIcons(wxCommandEvent& event);
    void OnViewInFolder(wxCommandEvent& event);
    void OnEditIcon(wxCommandEvent& event);
    void OnEditIconWith(wxCommandEvent& event);
    void OnEditWithStelvane(wxCommandEvent& event);

    // Downloading and installing updates (MainFrameUpdateDownload.cpp).
    void BindUpdateDownloadCommands();
    void OnDownloadUpdates(wxCommandEvent& event);
    /// True when a page of the documents notebook holds a modified collection.
    bool HasUnsavedCollections();

    // Thumbnail cache housekeeping (MainFrameCache.cpp).
    /// Starts one background trimming run of the cache folder unless one is running.
    void LaunchCheckAndDeleteCacheFilesThread();
    /// Starts a run about every five minutes and on the tick after the cache options changed.
    void CacheTimerTick();

    void InitBrowsing();
    void EndBrowsing();
    void BindBrowseEvents();
    void BrowseTimerTick();
    void FlushBrowseSelection();
    /// Brings the selected-file lists, counts and generation panel up to the views' selections now,
    /// when a selection change is still waiting for FlushBrowseSelection's deferred work.
    void ApplyBrowseSelection();
    /// After select all or none of the focused grid: its lists, the counts, the generation panel.
    void AfterGridSelectionCommand(int focused);
    void OnIconSetTreeSelChanging(wxTreeEvent& event);
    void OnIconSetTreeSelChanged(wxTreeEvent& event);
    void OnIconSetTreeContextMenu(wxTreeEvent& event);
    void OnIconsViewSelectionChanged(wxThumbnailEvent& event);
    void OnOverlaysViewSelectionChanged(wxThumbnailEvent& event);
    void OnIconsViewContextMenu(wxThumbnailEvent& event);
    void OnOverlaysViewContextMenu(wxThumbnailEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnSelectNone(wxCommandEvent& event);
    void OnFind(wxCommandEvent& event);
    void OnLocateIconInSet(wxCommandEvent& event);
    /// Ends the open dialogs and, once the program is back in its main loop, closes the window
    /// when a close is pending (forced on a termination request).
    void CloseFromMainLoop();
    /// A close that comes while a dialog's loop runs is put off until CloseFromMainLoop: true
    /// (the event vetoed when it can be) when it was.
    bool DeferCloseFromDialogLoop(wxCloseEvent& event);

    wxMyAuiManager m_mgr;
    MainWindowLayout m_defaultLayout;  ///< the built-in pane sizes for the screen's work area
    std::vector<int> m_workingCommands;  ///< ids with a handler of their own
    wxTimer m_startupTimer;
    wxFileHistory* m_fileHistory = nullptr;
    wxThread* m_cacheThread = nullptr;
    wxCriticalSection m_cacheThreadLock;  ///< guards m_cacheThread; re-entrant for its owner
    std::atomic<bool> m_cacheThreadStop{false};
    wxString m_openExtension;  ///< the open dialog's default extension: that of the last file opened
    bool m_refreshIcons = false;
    bool m_refreshOverlays = false;
    bool m_showIntroPage = false;
    bool m_firstIdleSeen = false;
    bool m_iconsSelectionDirty = false;     ///< the icons view's selection lists wait for a rebuild
    bool m_overlaysSelectionDirty = false;  ///< the same for the overlays view
    bool m_selectionFlushPending = false;
    wxWindow* m_popupView = nullptr;   ///< the view whose context menu is open, else null
    bool m_clipboardHasIcons = false;  ///< the clipboard offered the program's format when last asked
    bool m_clipboardAsked = false;     ///< an answer about the clipboard is on its way
    int m_collectionCounter = 0;
    unsigned m_timerTicks = 0;
    /// Where the next once-a-second check of the shown icon files begins (RefreshCustomIconsView).
    size_t m_customCheckFrom = 0;
    bool m_terminating = false;
    bool m_closePending = false;  ///< a close waits for the program's return to its main loop
    bool m_closeForced = false;   ///< that close asks nothing
    bool m_recoveryOffered = false;  ///< the recovery copies of an ended run were offered
    int m_terminationWaits = 0;
    std::unique_ptr<wxTimer> m_closeTimer;
    int m_savedGenerationDockSize = -1;
    int m_savedCollectionsDockSize = -1;
};

/// The main window while it exists, else null.
extern MainFrame* gMainFrame;
/// The windows of the panes while the main window exists.
extern wxTreeCtrl* gIconSetTree;
extern wxPanel* gIconPanel;
extern wxWindow* gIconsView;
extern wxWindow* gOverlaysView;
extern wxPanel* gGenerationPanel;
extern wxWindow* gGenerationPreview;
/// The icon panel's web view for a family's intro page; null when there is none.
extern wxWebView* gIconPanelWebView;
/// Pixels per inch of the screen, measured when the main window is built.
extern int gScreenPpi;
/// The saved layout was ignored because the screen's pixels per inch changed since it was saved.
extern bool gIgnoreSavedLayout;
/// Set once the main window's constructor has finished.
extern bool gMainFrameReady;
