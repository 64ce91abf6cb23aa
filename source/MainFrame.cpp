#include "MainFrame.h"

#include "App.h"
#include "CommandLine.h"
#include "Layout.h"
#include "MenuBar.h"
#include "Options.h"
#include "Startup.h"
#include "controls/ArtProvider.h"
#include "controls/DockArt.h"
#include "controls/MessageBox.h"
#include "controls/Resources.h"
#include "controls/TabArt.h"
#include "controls/ThemeColours.h"
#include "controls/ThumbnailCtrl.h"
#include "controls/ToolbarArt.h"
#include "generation/ExternalPrograms.h"
#include "library/BrowsingViews.h"
#include "library/IconSetTree.h"
#include "platform/WebRequest.h"
#include "UpdateDownload.h"
#include "utilities/CommandIds.h"
#include "utilities/Dpi.h"
#include "utilities/Globals.h"
#include "utilities/HttpTransfer.h"

#include <algorithm>
#include <wx/iconbndl.h>
#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/filehistory.h>
#include <wx/fileconf.h>
#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/persist/toplevel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>
#include <wx/webview.h>

#include <cstdio>
#include <cstdlib>

MainFrame* gMainFrame = nullptr;
wxTreeCtrl* gIconSetTree = nullptr;
wxPanel* gIconPanel = nullptr;
wxPanel* gGenerationPanel = nullptr;
wxWindow* gGenerationPreview = nullptr;
wxWebView* gIconPanelWebView = nullptr;
int gScreenPpi = 96;
bool gIgnoreSavedLayout = false;
bool gMainFrameReady = false;

namespace {

// The pieces of the UI kit the main window is dressed with. Each is made in one place, so the
// program's own art replaces the toolkit's here.
void PushProgramArtProvider() { wxArtProvider::Push(new VelmoraArtProvider); }
wxAuiDockArt* MakeDockArt() { return new VelmoraDockArtProvider; }
wxAuiToolBarArt* MakeToolBarArt() { return new VelmoraToolBarArtProvider; }
wxAuiTabArt* MakeTabArt() { return new vmCustomTabArt; }

/// The style of the browsing views: both scroll bars, no border and several items selectable.
constexpr long kBrowsingViewStyle = wxVSCROLL | wxHSCROLL | wxBORDER_NONE | 0x70;

/// An icons or overlays view dressed for its pane; empty until a set is loaded.
wxThumbnailCtrl* DressBrowsingView(wxThumbnailCtrl* view, int margin) {
    view->SetDark(gIconPanelDarkMode);
    view->SetMargin(margin);
    view->RecalculateItemSize();
    return view;
}

}  // namespace

MainFrame::MainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style, "frame"),
      m_mgr(nullptr, wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_TRANSPARENT_HINT | wxAUI_MGR_LIVE_RESIZE),
      m_startupTimer(this, cmd::kStartupTimer) {
    gMainFrame = this;
    gMainWindow = this;
    Bind(platform::EVT_WEB_REQUEST_STATE, &MainFrame::OnWebRequestState, this);
    SetWebRequestReceiver(this);

    // Screen scale: GTK may already scale every window; gDpiScale covers only what it does not.
    {
        wxClientDC dc(this);
        gScreenPpi = dc.GetPPI().y;
    }
    gDpiScale = DecideDpiScale(gScreenPpi, GetContentScaleFactor());
    UpdateDpiIconSizes();

    wxConfigBase* config = gConfig;
    if (config) {
        gIgnoreSavedLayout = config->Read("UI/ScreenPPI", 0L) != gScreenPpi;
        config->Write("UI/ScreenPPI", long(gScreenPpi));
    }

    PushProgramArtProvider();
    m_mgr.SetManagedWindow(this);
    m_mgr.SetFlags(m_mgr.GetFlags() ^ wxAUI_MGR_LIVE_RESIZE);
    m_mgr.SetArtProvider(MakeDockArt());
    // The program's icon (title bar, task switcher) at every size the window manager may ask for.
    wxIconBundle frameIcons;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        if (const wxBitmap icon = LoadResourceBitmap(wxString::Format("app_icon_%d", size)); icon.IsOk()) {
            wxIcon frameIcon;
            frameIcon.CopyFromBitmap(icon);
            frameIcons.AddIcon(frameIcon);
        }
    if (!frameIcons.IsEmpty())
        SetIcons(frameIcons);

    // Geometry: the stored one, else the built-in layout for the work area of the screen.
    m_defaultLayout = ComputeMainWindowLayout(wxDisplay(0u).GetClientArea(), gDpiScale);
    if (!config || !wxPersistentRegisterAndRestore(this, "frame")) SetSize(m_defaultLayout.frame);

    if (config) {
        SetUpProgramFolders(*config);
        ReadRecentColours(*config);
    }

    // Fonts, dock art (metrics, caption font, theme colours) and the images of menus and toolbar.
    FillUiFonts(this);
    wxAuiDockArt* art = m_mgr.GetArtProvider();
    ConfigureDockArt(*art, this);
    ApplyDockArtColours(*art, gInterfaceColorMode);
    FillThemeBitmaps();

    // Menus, recent files, accelerators.
    wxMenu* recentFiles = nullptr;
    SetMenuBar(BuildMainMenuBar(gEditorNames, &recentFiles));
    m_fileHistory = new wxFileHistory(10, wxID_FILE1);
    if (recentFiles) {
        m_fileHistory->UseMenu(recentFiles);
        m_fileHistory->AddFilesToMenu();
    }
    if (config) m_fileHistory->Load(*config);
    SetAcceleratorTable(BuildMainAcceleratorTable());
    SetMinSize(m_defaultLayout.frameMin);

    AddPanes();

    if (config) {
        StoreDefaultLayout(*config, m_mgr);
        if (!gIgnoreSavedLayout) {
            // A layout saved in another language keeps the generation pane wide enough for this one's rows.
            if (RestoreSavedLayout(*config, m_mgr)) m_mgr.GetPane("generation").MinSize(m_defaultLayout.generationMin);
            m_mgr.Update();
        }
    }
    if (gIgnoreSavedLayout) m_mgr.Update();

    BindCommands();
    gMainFrameReady = true;
    // Documents named on the command line open on the first timer tick; without any, an empty
    // collection is ready at once.
    if (gStartupDocuments.empty() && gUnreadableArguments.empty())
        NewCollection();
    else
        gOpenStartupDocuments = true;
    m_startupTimer.Start(100);
}

MainFrame::~MainFrame() {
    if (gConfig) StoreLayout(*gConfig, m_mgr);
    m_startupTimer.Stop();
    gAutoUpdateCheckWaiting = false;  // a check that waited goes with the window
    m_mgr.UnInit();
    delete m_fileHistory;
    m_fileHistory = nullptr;
    if (GetWebRequestReceiver() == this) SetWebRequestReceiver(nullptr);
    EndBrowsing();
    gIconSetTree = nullptr;
    gIconPanel = nullptr;
    gIconsView = nullptr;
    gOverlaysView = nullptr;
    gGenerationPanel = nullptr;
    gGenerationPreview = nullptr;
    gIconPanelWebView = nullptr;
    gMainFrameReady = false;
    if (gMainFrame == this) gMainFrame = nullptr;
    if (gMainWindow == this) gMainWindow = nullptr;
}

void MainFrame::AddPanes() {
    const auto S = [](int value) { return ScaleByDpi(value); };

    wxAuiToolBar* toolbar = BuildMainToolBar(this, MakeToolBarArt());
    m_mgr.AddPane(toolbar, wxAuiPaneInfo()
                               .Name("toolbar")
                               .Caption(_("Main Toolbar"))
                               .ToolbarPane()
                               .Top()
                               .Layer(10)
                               .Row(1)
                               .Resizable()
                               .Gripper(false)
                               .Floatable(false));

    wxTreeCtrl* tree = CreateIconSetTree();
    m_mgr.AddPane(tree, wxAuiPaneInfo()
                            .Name("icon_sets")
                            .Caption(wxString(wxUniChar(0x00A0)) + _("Icon Sets"))
                            .Left()
                            .Layer(1)
                            .Position(1)
                            .BestSize(m_defaultLayout.treeBest)
                            .MinSize(m_defaultLayout.treeMin)
                            .CloseButton(false)
                            .MaximizeButton(false));
    InitBrowsing();

    gIconPanel = BuildIconPanel();
    gIconPanel->SetBackgroundColour(gColourFrame);
    // The centre dock shares its height by proportion, not by best size: give the icons and the
    // overlays their best heights as proportions, so the icons keep the larger part.
    const MainWindowLayout& layout = m_defaultLayout;
    wxAuiPaneInfo iconsPane;
    iconsPane.dock_proportion = layout.iconsBest.y;
    m_mgr.AddPane(gIconPanel, iconsPane
                                  .Name("thumbnails_icons")
                                  .Caption(_("Icons"))
                                  .Center()
                                  .Layer(1)
                                  .Position(1)
                                  .BestSize(layout.iconsBest)
                                  .MinSize(layout.iconsMin)
                                  .CloseButton(false)
                                  .MaximizeButton(false));

    gOverlaysView = DressBrowsingView(new vmOverlayThumbnailCtrl(this, cmd::kOverlaysView, wxDefaultPosition,
                                                                 wxDefaultSize, kBrowsingViewStyle),
                                      S(20));
    wxAuiPaneInfo overlaysPane;
    overlaysPane.dock_proportion = layout.overlaysBest.y;
    m_mgr.AddPane(gOverlaysView, overlaysPane
                                     .Name("thumbnails_overlays")
                                     .Caption(_("Overlays"))
                                     .Center()
                                     .Layer(1)
                                     .Position(2)
                                     .BestSize(layout.overlaysBest)
                                     .MinSize(layout.overlaysMin)
                                     .CloseButton(false)
                                     .MaximizeButton(false));
    FillOverlaysView();

    int rowsWidth = 0;
    gGenerationPanel = BuildGenerationPanel(rowsWidth);
    // Wide enough for its rows of controls in the interface language: wrapped, they would take
    // the preview's room on a low screen.
    FitGenerationRows(m_defaultLayout, wxDisplay(0u).GetClientArea(), rowsWidth, gDpiScale);
    SetMinSize(m_defaultLayout.frameMin);
    gGenerationPanel->SetBackgroundColour(gColourFrame);
    m_mgr.AddPane(gGenerationPanel, wxAuiPaneInfo()
                                        .Name("generation")
                                        .Caption(_("Generated Icons"))
                                        .Right()
                                        .Layer(1)
                                        .Position(4)
                                        .BestSize(layout.generationBest)
                                        .MinSize(layout.generationMin)
                                        .CloseButton(true)
                                        .MaximizeButton(false));

    wxAuiNotebook* documents = CreateDocumentsNotebook();
    documents->SetBackgroundColour(gColourFrame);
    m_mgr.AddPane(documents, wxAuiPaneInfo()
                                 .Name("documents")
                                 .Bottom()
                                 .Layer(2)
                                 .Position(0)
                                 .BestSize(layout.documentsBest)
                                 .MinSize(layout.documentsMin)
                                 .PaneBorder(false)
                                 .CloseButton(true)
                                 .MaximizeButton(false)
                                 .CaptionVisible(false));
}

wxTreeCtrl* MainFrame::CreateIconSetTree() {
    gIconSetTree = new wxTreeCtrl(this, cmd::kIconSetTree, wxDefaultPosition, wxSize(ScaleByDpi(160), ScaleByDpi(250)),
                                  wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_LINES_AT_ROOT | wxTR_TWIST_BUTTONS |
                                      wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT | wxBORDER_NONE,
                                  wxDefaultValidator, "treeCtrl");
    const int size = gScaledIconSize16;
    auto* images = new wxImageList(size, size, true, 9);
    for (const wxBitmapBundle* bundle : {&gBmpFolder, &gBmpFolderNew, &gBmpFind, &gBmpStockIconsFile,
                                         &gBmpStockIconsFileSel, &gBmpStockIconsFileNew, &gBmpStockIconsFileNewSel,
                                         &gBmpFolderSel, &gBmpFolderNewSel}) {
        wxBitmap bitmap = bundle->GetBitmap(wxSize(size, size));
        if (!bitmap.IsOk()) bitmap = wxBitmap(size, size);
        images->Add(bitmap);
    }
    gIconSetTree->AssignImageList(images);
    gIconSetTree->SetBackgroundColour(gColourFrame);
    gIconSetTree->SetForegroundColour(gColourText);
    BuildIconSetTree(gIconSetTree);
    return gIconSetTree;
}

wxAuiNotebook* MainFrame::CreateDocumentsNotebook() {
    const wxSize client = GetClientSize();
    auto* notebook = new wxAuiNotebook(this, wxID_ANY, wxPoint(client.x, client.y),
                                       wxSize(ScaleByDpi(430), ScaleByDpi(200)),
                                       wxAUI_NB_DEFAULT_STYLE | wxAUI_NB_TAB_EXTERNAL_MOVE | wxBORDER_NONE);
    notebook->SetArtProvider(MakeTabArt());
    return notebook;
}

wxAuiDockArt* MainFrame::GetDockArt() { return m_mgr.GetArtProvider(); }

void MainFrame::SetGenerationPaneCaption(wxString text) {
    wxAuiPaneInfo& pane = m_mgr.GetPane("generation");
    if (!pane.IsOk() || pane.caption == text) return;
    pane.Caption(text);
    m_mgr.Update();
}

void MainFrame::ShowOverlaysPane(bool show) {
    if (!gMainFrameReady) return;
    wxAuiPaneInfo& pane = m_mgr.GetPane("thumbnails_overlays");
    if (!pane.IsOk() || !pane.window || pane.IsShown() == show) return;
    pane.Show(show);
    m_mgr.Update();
}

void MainFrame::OnIdle(wxIdleEvent&) {
    if (!m_firstIdleSeen) {
        m_firstIdleSeen = true;
        // Start-up measurements (bench/bench_first_idle.cpp) ask for a mark on standard output
        // and for the program to end right after its first idle time.
        if (const char* report = std::getenv("QUILLORA_REPORT_FIRST_IDLE"); report && *report == '1') {
            std::fputs("first-idle\n", stdout);
            std::fflush(stdout);
            // The program's own end, not the user's: it asks nothing, and a message of the start
            // still to come (the first tick may come after the first idle time) is not shown.
            Close(true);
        }
    }
    if (wxAuiDockArt* art = m_mgr.GetArtProvider(); art && KeepDockArtInTheme(*art)) Refresh(true);
}

void MainFrame::OnWebRequestState(platform::WebRequestEvent& event) { HandleWebRequestStateEvent(event); }

void MainFrame::OnStartupTimer(wxTimerEvent&) {
    UpdateDownloadProgress();
    // Paste is enabled by what the clipboard offers; asking waits for the clipboard's owner, so
    // it is asked in the background every half second and answered through OnClipboardChecked.
    if (++m_timerTicks % 5 == 0 && !m_clipboardAsked && wxTheClipboard)
        m_clipboardAsked = wxTheClipboard->IsSupportedAsync(this);
    BrowseTimerTick();
    StartupTimerTick();
    CacheTimerTick();
}

void MainFrame::SetCacheThread(wxThread* thread) {
    wxCriticalSectionLocker lock(m_cacheThreadLock);
    m_cacheThread = thread;
    if (thread) m_cacheThreadStop = false;
}

void MainFrame::OnClose(wxCloseEvent& event) {
    if (DeferCloseFromDialogLoop(event)) return;
    // A close that cannot be refused (the end of the session) asks nothing.
    if (event.CanVeto()) {
        if (wxAuiNotebook* notebook = DocumentsNotebook()) {
            const size_t count = notebook->GetPageCount();
            for (size_t i = 0; i < count; ++i) {
                if (!OfferToSave(int(i))) {
                    event.Veto();
                    return;
                }
            }
        }
    }
    // No more deferred work: the timer could otherwise start a new cache check while waiting.
    m_startupTimer.Stop();
    if (m_fileHistory) {
        if (gConfig) m_fileHistory->Save(*gConfig);
        delete m_fileHistory;
        m_fileHistory = nullptr;
    }
    if (gConfig) {
        // What the end writes is written now, while the window can still say that the settings
        // were not saved (the store refuses to grow the file past what a start reads).
        StoreLayout(*gConfig, m_mgr);
        if (wxPersistenceManager::Get().Find(this)) wxPersistenceManager::Get().Save(this);
        WriteOptionsAtExit(*gConfig);
        if (event.CanVeto() && !gSettingsProblem.empty()) {
            const wxString problem = gSettingsProblem;
            gSettingsProblem.clear();
            ShowMessageBox(problem, wxOK | wxICON_WARNING, "", "", this);
        }
    }
    // The cache thread is asked to stop under the lock; the wait runs without it, so the thread
    // can take the lock to unregister while this waits.
    {
        wxCriticalSectionLocker lock(m_cacheThreadLock);
        if (m_cacheThread) {
            wxLogDebug("MYFRAME: deleting thread");
            m_cacheThreadStop = true;
            // A detached thread is only flagged here (its TestDestroy turns true); no wait.
            if (m_cacheThread->Delete() != wxTHREAD_NO_ERROR) wxLogError("Can't delete the thread!");
        }
    }
    for (;;) {
        {
            wxCriticalSectionLocker lock(m_cacheThreadLock);
            if (!m_cacheThread) break;
        }
        wxMilliSleep(1);
    }
    Destroy();
}
