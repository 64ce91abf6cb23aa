#include "MainFrame.h"

#include "App.h"
#include "Layout.h"
#include "MenuBar.h"
#include "Options.h"
#include "generation/ExternalPrograms.h"
#include "controls/ArtProvider.h"
#include "controls/DockArt.h"
#include "controls/Resources.h"
#include "controls/TabArt.h"
#include "controls/ThemeColours.h"
#include "controls/ThumbnailCtrl.h"
#include "controls/ToolbarArt.h"
#include "library/CollectionClipboard.h"
#include "library/CollectionFile.h"
#include "library/DocumentsNotebook.h"
#include "library/VmIconCollectionView.h"
#include "controls/MessageBox.h"
#include "platform/WebRequest.h"
#include "utilities/CommandIds.h"
#include "utilities/Dpi.h"
#include "utilities/Globals.h"
#include "utilities/HttpTransfer.h"

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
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
wxWindow* gIconsView = nullptr;
wxWindow* gOverlaysView = nullptr;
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

/// An icons or overlays view with square thumbnails of that size; empty until a set is loaded.
wxThumbnailCtrl* MakeBrowsingView(wxWindow* parent, wxWindowID id, int imageSize, int margin) {
    auto* view = new wxThumbnailCtrl(parent, id, wxDefaultPosition, wxDefaultSize, kBrowsingViewStyle,
                                     wxSize(imageSize, imageSize));
    view->SetDark(gIconPanelDarkMode);
    view->SetMargin(margin);
    view->RecalculateItemSize();
    return view;
}

/// Tests and benchmarks run without the web engine when QUILLORA_NO_WEBVIEW is set.
bool WebViewWanted() {
    const char* off = std::getenv("QUILLORA_NO_WEBVIEW");
    return !(off && *off && std::string(off) != "0");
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
    // The program's icon (title bar, task switcher).
    if (const wxBitmap icon = LoadResourceBitmap("application"); icon.IsOk()) {
        wxIcon frameIcon;
        frameIcon.CopyFromBitmap(icon);
        SetIcon(frameIcon);
    }

    // Geometry: the stored one, else near the whole screen.
    if (!config || !wxPersistentRegisterAndRestore(this, "frame")) {
        Move(ScaleByDpi(30), ScaleByDpi(20));
        SetSize(gScreenWidth - ScaleByDpi(60), gScreenHeight - ScaleByDpi(80));
    }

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
    SetMinSize(wxSize(ScaleByDpi(900), ScaleByDpi(700)));

    AddPanes();

    if (config) {
        StoreDefaultLayout(*config, m_mgr);
        if (!gIgnoreSavedLayout) {
            RestoreSavedLayout(*config, m_mgr);
            m_mgr.Update();
        }
    }
    if (gIgnoreSavedLayout) m_mgr.Update();

    BindCommands();
    gMainFrameReady = true;
    NewCollection();
    m_startupTimer.Start(100);
}

MainFrame::~MainFrame() {
    if (gConfig) StoreLayout(*gConfig, m_mgr);
    m_startupTimer.Stop();
    m_mgr.UnInit();
    delete m_fileHistory;
    m_fileHistory = nullptr;
    if (GetWebRequestReceiver() == this) SetWebRequestReceiver(nullptr);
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
                            .BestSize(S(240), S(400))
                            .MinSize(S(160), S(600))
                            .CloseButton(false)
                            .MaximizeButton(false));

    gIconPanel = BuildIconPanel();
    gIconPanel->SetBackgroundColour(gColourFrame);
    m_mgr.AddPane(gIconPanel, wxAuiPaneInfo()
                                  .Name("thumbnails_icons")
                                  .Caption(_("Icons"))
                                  .Center()
                                  .Layer(1)
                                  .Position(1)
                                  .BestSize(S(600), gScreenHeight / 2 - S(50))
                                  .MinSize(S(400), S(200))
                                  .CloseButton(false)
                                  .MaximizeButton(false));

    gOverlaysView = MakeBrowsingView(this, cmd::kOverlaysView, std::max(40, gIconDisplaySize / 2), S(20));
    m_mgr.AddPane(gOverlaysView, wxAuiPaneInfo()
                                     .Name("thumbnails_overlays")
                                     .Caption(_("Overlays"))
                                     .Center()
                                     .Layer(1)
                                     .Position(2)
                                     .BestSize(S(600), S(200))
                                     .MinSize(S(400), S(100))
                                     .CloseButton(false)
                                     .MaximizeButton(false));

    gGenerationPanel = BuildGenerationPanel();
    gGenerationPanel->SetBackgroundColour(gColourFrame);
    m_mgr.AddPane(gGenerationPanel, wxAuiPaneInfo()
                                        .Name("generation")
                                        .Caption(_("Generated Icons"))
                                        .Right()
                                        .Layer(1)
                                        .Position(4)
                                        .BestSize(gScreenWidth / 3 - S(100), S(500))
                                        .MinSize(S(340), S(500))
                                        .CloseButton(true)
                                        .MaximizeButton(false));

    wxAuiNotebook* documents = CreateDocumentsNotebook();
    documents->SetBackgroundColour(gColourFrame);
    m_mgr.AddPane(documents, wxAuiPaneInfo()
                                 .Name("documents")
                                 .Bottom()
                                 .Layer(2)
                                 .Position(0)
                                 .BestSize(S(300), S(300))
                                 .MinSize(S(100), S(100))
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
    gIconSetTree->AddRoot(wxString());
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

wxPanel* MainFrame::BuildIconPanel() {
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* area = new wxBoxSizer(wxHORIZONTAL);
    gIconsView = MakeBrowsingView(panel, cmd::kIconsView, gIconDisplaySize, 25);
    area->Add(gIconsView, 1, wxEXPAND);
    gIconPanelWebView = nullptr;
    if (WebViewWanted() && wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) {
        gIconPanelWebView = wxWebView::New(panel, wxID_ANY, "about:blank", wxDefaultPosition, wxDefaultSize,
                                           wxWebViewBackendDefault, wxBORDER_NONE, "wxWebView");
        if (gIconPanelWebView) {
            gIconPanelWebView->Hide();
            area->Add(gIconPanelWebView, 1, wxEXPAND);
        }
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(area, 1, wxEXPAND);
    panel->SetSizer(sizer);
    return panel;
}

wxPanel* MainFrame::BuildGenerationPanel() {
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* text = new wxStaticText(panel, wxID_ANY, _("No icon selected"));
    text->SetForegroundColour(gColourText);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddStretchSpacer(1);
    sizer->Add(text, 0, wxALIGN_CENTER_HORIZONTAL);
    sizer->AddStretchSpacer(1);
    panel->SetSizer(sizer);
    return panel;
}

void MainFrame::BindCommands() {
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
    Bind(wxEVT_IDLE, &MainFrame::OnIdle, this);
    Bind(wxEVT_TIMER, &MainFrame::OnStartupTimer, this, cmd::kStartupTimer);

    // Commands that work now; every other id of the command table is taken and does nothing yet.
    Bind(wxEVT_CLIPBOARD_CHANGED, &MainFrame::OnClipboardChecked, this);
    Bind(wxEVT_MENU, &MainFrame::OnExit, this, cmd::kExit);
    Bind(wxEVT_MENU, &MainFrame::OnNewCollection, this, cmd::kNewCollection);
    Bind(wxEVT_MENU, &MainFrame::OnOpenCollection, this, cmd::kOpenCollection);
    Bind(wxEVT_MENU, &MainFrame::OnSaveCollection, this, cmd::kSaveCollection);
    Bind(wxEVT_MENU, &MainFrame::OnSaveCollectionAs, this, cmd::kSaveCollectionAs);
    Bind(wxEVT_MENU, &MainFrame::OnCloseCollection, this, cmd::kCloseCollection);
    Bind(wxEVT_MENU, &MainFrame::OnRecentFile, this, cmd::kRecentFirst, cmd::kRecentLast);
    Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &MainFrame::OnNotebookPageClose, this);
    Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSED, &MainFrame::OnNotebookPageClosed, this);
    Bind(wxEVT_MENU, &MainFrame::OnRestoreDefaultLayout, this, cmd::kRestoreDefaultLayout);
    Bind(wxEVT_MENU, &MainFrame::OnTogglePane, this, cmd::kToggleGenerationPane, cmd::kToggleCollectionsPane);
    Bind(wxEVT_MENU, &MainFrame::OnToggleGrid, this, cmd::kToggleGrid);
    Bind(wxEVT_MENU, &MainFrame::OnToggleAnchorPoints, this, cmd::kToggleAnchorPoints);
    Bind(wxEVT_MENU, &MainFrame::OnToggleControlPoints, this, cmd::kToggleControlPoints);
    Bind(wxEVT_MENU, &MainFrame::OnDarkModeIconsCommand, this, cmd::kDarkModeIcons);
    const int working[] = {cmd::kExit, cmd::kNewCollection, cmd::kOpenCollection, cmd::kSaveCollection,
                           cmd::kSaveCollectionAs, cmd::kCloseCollection, cmd::kRestoreDefaultLayout, cmd::kToggleGenerationPane,
                           cmd::kToggleCollectionsPane, cmd::kToggleGrid, cmd::kToggleAnchorPoints,
                           cmd::kToggleControlPoints,   cmd::kDarkModeIcons};
    auto isWorking = [&](int id) { return std::find(std::begin(working), std::end(working), id) != std::end(working); };
    std::vector<int> pending = {cmd::kHelp, cmd::kAbout, cmd::kPreferences};
    for (int id = cmd::kNewCollection; id <= cmd::kChangeLanguage; ++id) pending.push_back(id);
    pending.push_back(cmd::kStartupCommand);
    for (int id : pending)
        if (!isWorking(id)) Bind(wxEVT_MENU, &MainFrame::OnCommandNotAvailable, this, id);

    for (const RuleBinding& binding : UpdateRuleBindings())
        Bind(wxEVT_UPDATE_UI, &MainFrame::OnUpdateCommand, this, binding.firstId, binding.lastId);
}

wxAuiNotebook* MainFrame::DocumentsNotebook() {
    wxAuiPaneInfo& pane = m_mgr.GetPane("documents");
    return pane.IsOk() ? wxDynamicCast(pane.window, wxAuiNotebook) : nullptr;
}

VmIconCollectionView* MainFrame::GetActiveCollectionView() {
    return ::GetActiveCollectionView(DocumentsNotebook());
}

CommandState MainFrame::GatherCommandState() {
    CommandState s;
    wxAuiNotebook* notebook = DocumentsNotebook();
    s.notebookExists = notebook != nullptr;
    s.documentPages = notebook ? int(notebook->GetPageCount()) : 0;

    FocusParts parts;
    parts.iconsView = gIconsView;
    parts.overlaysView = gOverlaysView;
    parts.generationPreview = gGenerationPreview;
    parts.notebook = notebook;
    parts.iconSetTree = gIconSetTree;
    VmIconCollectionView* focusCollection = nullptr;
    s.focus = FocusedView(GetFocusedView(parts, &focusCollection));
    s.focusGivesCollection = focusCollection != nullptr;

    if (VmIconCollectionView* view = GetActiveCollectionView()) {
        s.hasCollection = true;
        s.collectionItems = view->GetCount();
        s.collectionHasSelection = s.collectionItems > 0 && view->GetSelection() != -1;
        s.undoPosition = int(view->GetModel().GetUndoPosition());
        s.undoRecords = int(view->GetModel().GetUndoCount());
    }
    // The clipboard is asked in the background (see OnStartupTimer); this is its last answer.
    s.clipboardHasIcons = m_clipboardHasIcons;

    // The browsing views list nothing until icon sets are loaded into them.
    auto* icons = wxDynamicCast(gIconsView, wxThumbnailCtrl);
    auto* overlays = wxDynamicCast(gOverlaysView, wxThumbnailCtrl);
    s.iconsSelected = icons && icons->GetSelectedCount() > 0;
    s.overlaysSelected = overlays && overlays->GetSelectedCount() > 0;
    s.iconsViewExists = icons != nullptr;
    s.iconsViewItems = icons ? icons->GetCount() : 0;
    s.searchMode = false;
    s.iconsViewListsSearch = false;

    s.generationPaneShown = m_mgr.GetPane("generation").IsShown();
    s.documentsPaneShown = m_mgr.GetPane("documents").IsShown();
    s.iconPanelDarkMode = gIconPanelDarkMode;
    s.showGrid = gShowGenerationPanelGrid;
    s.showAnchorPoints = gShowGenerationPanelAnchorPoints;
    s.showControlPoints = gShowGenerationPanelControlPoints;
    return s;
}

void MainFrame::NewCollection() {
    wxAuiNotebook* notebook = DocumentsNotebook();
    if (!notebook) return;
    auto* view = new VmIconCollectionView(notebook, cmd::kCollectionView);
    view->SetDocumentName(wxString::Format(_("Collection %d"), ++m_collectionCounter));
    notebook->AddPage(view, view->GetDocumentName(), true);
    UpdateDocumentTitle(notebook, view);
}

namespace {

VmIconCollectionView* CollectionPage(wxAuiNotebook* notebook, int& page) {
    if (!notebook) return nullptr;
    if (page < 0) page = notebook->GetSelection();
    if (page < 0 || size_t(page) >= notebook->GetPageCount()) return nullptr;
    return wxDynamicCast(notebook->GetPage(size_t(page)), VmIconCollectionView);
}

const char* kCollectionFilter = "Velmora Icon Collection Projects (*.vmicp)|*.vmicp";

}  // namespace

bool MainFrame::SaveCollection(int page) {
    VmIconCollectionView* view = CollectionPage(DocumentsNotebook(), page);
    if (!view) return false;
    wxString path = view->GetFilePath();
    if (path.empty()) {
        wxFileDialog dialog(this, _("Save Velmora Icon Collection Project..."), gCurrentOpenSaveDir,
                            view->GetDocumentName() + ".vmicp", wxGetTranslation(kCollectionFilter),
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK) return false;
        path = dialog.GetPath();
    }
    return SaveCollectionAs(page, path);
}

bool MainFrame::SaveCollectionAs(int page, const wxString& path) {
    wxAuiNotebook* notebook = DocumentsNotebook();
    VmIconCollectionView* view = CollectionPage(notebook, page);
    if (!view) return false;
    // The file's Name is taken from the path the collection is saved under.
    const wxString previous = view->GetFilePath();
    view->SetFilePath(path);
    if (!SaveCollectionFile(view->GetModel(), path)) {
        view->SetFilePath(previous);
        ShowMessageBox(wxString::Format(_("Cannot create file \"%s\"."), path), 0x204, wxString(), wxString());
        return false;
    }
    view->SetDocumentName(wxFileName(path).GetName());
    view->SetModified(false);
    UpdateDocumentTitle(notebook, view);
    gCurrentOpenSaveDir = wxFileName(path).GetPath();
    if (m_fileHistory) m_fileHistory->AddFileToHistory(path);
    return true;
}

bool MainFrame::OpenCollection(const wxString& path) {
    wxAuiNotebook* notebook = DocumentsNotebook();
    if (!notebook) return false;
    auto* view = new VmIconCollectionView(notebook, cmd::kCollectionView);
    view->Hide();
    if (!LoadCollectionFile(view->GetModel(), path)) {
        view->Destroy();
        return false;
    }
    view->SetFilePath(path);
    if (view->GetDocumentName().empty()) view->SetDocumentName(wxFileName(path).GetName());
    view->SetModified(false);
    notebook->AddPage(view, view->GetDocumentName(), true);
    UpdateDocumentTitle(notebook, view);
    gCurrentOpenSaveDir = wxFileName(path).GetPath();
    if (m_fileHistory) m_fileHistory->AddFileToHistory(path);
    return true;
}

bool MainFrame::OfferToSave(int page) {
    VmIconCollectionView* view = CollectionPage(DocumentsNotebook(), page);
    if (!view || !view->IsModified()) return true;
    const wxString message = wxString::Format(_("Want to save your changes to \"%s\"?"), view->GetDocumentName());
    const int answer = ShowMessageBox(message, 0x11A, wxString(), wxString());
    if (answer == 16) return false;
    if (answer == 2) return SaveCollection(page);
    return true;
}

void MainFrame::OnOpenCollection(wxCommandEvent&) {
    wxFileDialog dialog(this, _("Open Velmora Icon Collection Project..."), gCurrentOpenSaveDir, wxString(),
                        wxString::Format(_("Velmora Icon Collection Projects (*.vmicp)|*.vmicp|All files (%s)|%s"),
                                         wxFileSelectorDefaultWildcardStr, wxFileSelectorDefaultWildcardStr),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    if (!OpenCollection(dialog.GetPath()))
        ShowMessageBox(_("File not found or Error while parsing the document."), 0x204, wxString(), wxString());
    m_mgr.Update();
}

void MainFrame::OnRecentFile(wxCommandEvent& event) {
    if (!m_fileHistory) return;
    const size_t index = size_t(event.GetId() - cmd::kRecentFirst);
    if (index >= m_fileHistory->GetCount()) return;
    const wxString path = m_fileHistory->GetHistoryFile(index);
    if (wxAuiNotebook* notebook = DocumentsNotebook(); notebook && SelectDocumentByPath(notebook, path)) return;
    if (!OpenCollection(path))
        ShowMessageBox(_("File not found or Error while parsing the document."), 0x204, wxString(), wxString());
}

void MainFrame::OnSaveCollection(wxCommandEvent&) {
    SaveCollection(-1);
    m_mgr.Update();
}

void MainFrame::OnSaveCollectionAs(wxCommandEvent&) {
    int page = -1;
    VmIconCollectionView* view = CollectionPage(DocumentsNotebook(), page);
    if (!view) return;
    wxFileDialog dialog(this, _("Save Velmora Icon Collection Project..."), gCurrentOpenSaveDir,
                        view->GetDocumentName() + ".vmicp", wxGetTranslation(kCollectionFilter),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    SaveCollectionAs(page, dialog.GetPath());
}

void MainFrame::OnCloseCollection(wxCommandEvent&) {
    wxAuiNotebook* notebook = DocumentsNotebook();
    if (!notebook || notebook->GetSelection() < 0) return;
    const int page = notebook->GetSelection();
    if (!OfferToSave(page)) return;
    notebook->DeletePage(size_t(page));
}

void MainFrame::OnNotebookPageClose(wxAuiNotebookEvent& event) {
    if (!OfferToSave(event.GetSelection())) event.Veto();
}

void MainFrame::OnNotebookPageClosed(wxAuiNotebookEvent& event) {
    if (wxAuiNotebook* notebook = DocumentsNotebook(); notebook && notebook->GetPageCount() > 0 &&
                                                       (notebook->GetSelection() < 0 ||
                                                        size_t(notebook->GetSelection()) >= notebook->GetPageCount()))
        notebook->SetSelection(notebook->GetPageCount() - 1);
    event.Skip();
}

void MainFrame::OnNewCollection(wxCommandEvent&) {
    NewCollection();
    m_mgr.Update();
}

void MainFrame::OnClipboardChecked(wxClipboardEvent& event) {
    m_clipboardAsked = false;
    m_clipboardHasIcons = event.SupportsFormat(GetIconDataFormat());
}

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

void MainFrame::OnExit(wxCommandEvent&) { Close(); }

void MainFrame::OnRestoreDefaultLayout(wxCommandEvent&) {
    if (gConfig) RestoreDefaultLayout(*gConfig, m_mgr);
    m_mgr.Update();
}

void MainFrame::OnTogglePane(wxCommandEvent& event) {
    const bool generation = event.GetId() == cmd::kToggleGenerationPane;
    wxAuiPaneInfo& pane = m_mgr.GetPane(generation ? "generation" : "documents");
    if (!pane.IsOk()) return;
    int& savedSize = generation ? m_savedGenerationDockSize : m_savedCollectionsDockSize;
    auto findDock = [&](const wxAuiPaneInfo& info) -> wxAuiDockInfo* {
        wxAuiDockInfoArray& docks = m_mgr.Docks();
        for (size_t i = 0; i < docks.GetCount(); ++i) {
            wxAuiDockInfo& dock = docks[i];
            if (dock.dock_direction == info.dock_direction && dock.dock_layer == info.dock_layer &&
                dock.dock_row == info.dock_row)
                return &dock;
        }
        return nullptr;
    };
    if (!pane.IsShown()) {
        pane.Show();
        m_mgr.Update();
        if (wxAuiDockInfo* dock = findDock(pane); dock && savedSize != -1) dock->size = savedSize;
        m_mgr.Update();
    } else {
        if (wxAuiDockInfo* dock = findDock(pane)) savedSize = dock->size;
        pane.Hide();
        m_mgr.Update();
    }
}

void MainFrame::OnToggleGrid(wxCommandEvent&) {
    gShowGenerationPanelGrid = !gShowGenerationPanelGrid;
    if (gConfig) {
        gConfig->Write("Options/ShowGenerationPanelGrid", gShowGenerationPanelGrid);
        gConfig->Flush();
    }
    if (gGenerationPanel) gGenerationPanel->Refresh();
}

void MainFrame::OnToggleAnchorPoints(wxCommandEvent&) {
    gShowGenerationPanelAnchorPoints = !gShowGenerationPanelAnchorPoints;
    if (!gShowGenerationPanelAnchorPoints) gShowGenerationPanelControlPoints = false;
    if (gConfig) {
        gConfig->Write("Options/ShowGenerationPanelAnchorPoints", gShowGenerationPanelAnchorPoints);
        gConfig->Write("Options/ShowGenerationPanelControlPoints", gShowGenerationPanelControlPoints);
        gConfig->Flush();
    }
    if (gGenerationPreview) gGenerationPreview->Refresh();
}

void MainFrame::OnToggleControlPoints(wxCommandEvent&) {
    gShowGenerationPanelControlPoints = !gShowGenerationPanelControlPoints;
    if (gShowGenerationPanelControlPoints) gShowGenerationPanelAnchorPoints = true;
    if (gConfig) {
        gConfig->Write("Options/ShowGenerationPanelControlPoints", gShowGenerationPanelControlPoints);
        gConfig->Write("Options/ShowGenerationPanelAnchorPoints", gShowGenerationPanelAnchorPoints);
        gConfig->Flush();
    }
    if (gGenerationPreview) gGenerationPreview->Refresh();
}

void MainFrame::OnDarkModeIconsCommand(wxCommandEvent&) {
    gIconPanelDarkMode = !gIconPanelDarkMode;
    if (gConfig) {
        gConfig->Write("Options/IconPanelDarkMode", gIconPanelDarkMode);
        gConfig->Flush();
    }
    for (wxWindow* view : {gIconsView, gOverlaysView})
        if (view) view->Refresh();
}

wxAuiDockArt* MainFrame::GetDockArt() { return m_mgr.GetArtProvider(); }

void MainFrame::RefreshGenerationPanel() {
    if (!gGenerationPreview) return;
    gGenerationPreview->Refresh(true);
}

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
            Close();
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
}

void MainFrame::OnClose(wxCloseEvent& event) {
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
    if (m_fileHistory) {
        if (gConfig) {
            m_fileHistory->Save(*gConfig);
            gConfig->Flush();
        }
        delete m_fileHistory;
        m_fileHistory = nullptr;
    }
    {
        wxCriticalSectionLocker lock(m_cacheThreadLock);
        if (m_cacheThread) {
            wxLogDebug("MYFRAME: deleting thread");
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
