// The main window's kind of layout in miniature: the themed toolbar (plain, hovered, pressed,
// checked and disabled tools), two captioned panes with drawn sashes, and a notebook with the
// program's tab art.
#include "Screenshots.h"

#include "controls/DockArt.h"
#include "controls/TabArt.h"
#include "controls/ThemeColours.h"
#include "controls/ToolbarArt.h"
#include "utilities/Globals.h"

#include <wx/aui/aui.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

namespace {

/// A panel managing its panes; the manager lets go of them before the panel's children go.
class DockedPanel : public wxPanel {
public:
    // The panel is handed to the manager as soon as it is built, so the panes added later are laid
    // out inside it.
    explicit DockedPanel(wxWindow* parent) : wxPanel(parent) { m_manager.SetManagedWindow(this); }
    ~DockedPanel() override { m_manager.UnInit(); }
    wxAuiManager* GetManager() { return &m_manager; }

private:
    // The manager is held by value, so it lives exactly as long as the panel.
    wxAuiManager m_manager;
};

}  // namespace

QUILLORA_SCREENSHOT(dock_toolbar_tabs, wxSize(900, 520)) {
    auto* panel = new DockedPanel(host);
    wxAuiManager* manager = panel->GetManager();
    // The provider is configured for this panel before it is installed. The theme colours are then
    // applied through GetArtProvider, so they go to the provider the manager actually uses.
    auto* dock = new VelmoraDockArtProvider;
    ConfigureDockArt(*dock, panel);
    manager->SetArtProvider(dock);
    ApplyDockArtThemeColours(*manager->GetArtProvider(), gInterfaceColorMode);

    // wxAUI_TB_TEXT puts each tool's label with its image; wxAUI_TB_PLAIN_BACKGROUND asks for a
    // flat background rather than a gradient.
    auto* toolbar = new wxAuiToolBar(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxAUI_TB_TEXT | wxAUI_TB_PLAIN_BACKGROUND);
    toolbar->SetArtProvider(new VelmoraToolBarArtProvider);
    struct Tool {
        const char* label;
        const wxBitmapBundle* bitmap;
        const wxBitmapBundle* disabled;
    };
    // Ids are given from 7000 in the order of this table, so New is 7000, Open 7001, Save 7002,
    // Paste 7005, Redo 7007 and Find 7010. The ids used below depend on this order.
    const Tool tools[] = {
        {"New", &gBmpTbNew, &gBmpTbNewDisabled},       {"Open", &gBmpTbOpen, &gBmpTbOpenDisabled},
        {"Save", &gBmpTbSave, &gBmpTbSaveDisabled},    {"Cut", &gBmpTbCut, &gBmpTbCutDisabled},
        {"Copy", &gBmpTbCopy, &gBmpTbCopyDisabled},    {"Paste", &gBmpTbPaste, &gBmpTbPasteDisabled},
        {"Undo", &gBmpTbUndo, &gBmpTbUndoDisabled},    {"Redo", &gBmpTbRedo, &gBmpTbRedoDisabled},
        {"Add", &gBmpTbAdd, &gBmpTbAddDisabled},       {"Edit", &gBmpTbEdit, &gBmpTbEditDisabled},
        {"Find", &gBmpTbFind, &gBmpTbFindDisabled},    {"Generate", &gBmpTbGenerateIcons, &gBmpTbGenerateIconsDisabled},
        {"Update", &gBmpTbUpdate, &gBmpTbUpdateDisabled}, {"Suggest", &gBmpTbSuggest, &gBmpTbSuggestDisabled},
        {"Stelvane", &gBmpTbStelvane, &gBmpTbStelvaneDisabled},
    };
    int id = 7000;
    // Only Find is made a check tool, so it is the one tool that can show the toggled state set
    // below.
    for (const Tool& t : tools)
        toolbar->AddTool(id++, t.label, *t.bitmap, *t.disabled,
                         wxString(t.label) == "Find" ? wxITEM_CHECK : wxITEM_NORMAL, t.label, wxEmptyString, nullptr);
    toolbar->EnableTool(7007, false);  // Redo
    toolbar->EnableTool(7005, false);  // Paste
    toolbar->ToggleTool(7010, true);   // Find: checked
    toolbar->Realize();
    // The hover and pressed looks are set on the items after Realize, since no pointer is over the
    // toolbar. 7001 is Open and 7002 is Save; a tool that is not found is skipped.
    if (wxAuiToolBarItem* hovered = toolbar->FindTool(7001)) hovered->SetState(wxAUI_BUTTON_STATE_HOVER);
    if (wxAuiToolBarItem* pressed = toolbar->FindTool(7002)) pressed->SetState(wxAUI_BUTTON_STATE_PRESSED);

    auto* tree = new wxTreeCtrl(panel, wxID_ANY, wxDefaultPosition, wxSize(200, 300),
                                wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_HIDE_ROOT | wxBORDER_NONE);
    tree->SetBackgroundColour(gColourFrame);
    tree->SetForegroundColour(gColourText);
    // wxTR_HIDE_ROOT hides this root, so the three families show as top-level items.
    const wxTreeItemId root = tree->AddRoot("root");
    for (const char* family : {"Line Icons", "Solid Icons", "My Icons"}) tree->AppendItem(root, family);

    auto* notebook = new wxAuiNotebook(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                                           wxAUI_NB_CLOSE_ON_ACTIVE_TAB | wxAUI_NB_MIDDLE_CLICK_CLOSE);
    notebook->SetArtProvider(new vmCustomTabArt);
    // Pages are dark grey when gInterfaceColorMode is 2 and near white otherwise.
    const wxColour page = gInterfaceColorMode == 2 ? wxColour(30, 30, 30) : wxColour(250, 250, 250);
    // The first tab is a new collection as the program names it; the others are the user's names.
    const wxString names[] = {wxString::Format(wxGetTranslation("Collection %d"), 1) + " ", "Toolbar set ",
                              "Web icons "};
    for (const wxString& name : names) {
        auto* p = new wxPanel(notebook);
        p->SetBackgroundColour(page);
        notebook->AddPage(p, name);
    }

    auto* overlays = new wxPanel(panel);
    overlays->SetBackgroundColour(gColourFrame);

    // The toolbar is fixed at the top: it has no gripper and cannot be undocked.
    manager->AddPane(toolbar, wxAuiPaneInfo().Name("toolbar").ToolbarPane().Top().Gripper(false).Dockable(false));
    // Both pane captions begin with a no-break space. The Icon Sets pane docks left at 220 pixels
    // wide and cannot be closed.
    manager->AddPane(tree, wxAuiPaneInfo().Name("icon_sets").Caption(wxString::FromUTF8("\u00a0Icon Sets")).Left()
                               .BestSize(220, 300).MinSize(220, 100).CloseButton(false));
    manager->AddPane(overlays, wxAuiPaneInfo().Name("thumbnails_overlays").Caption(wxString::FromUTF8("\u00a0Overlays"))
                                   .Bottom().BestSize(400, 120).MinSize(200, 120).CloseButton(false));
    // The notebook is the centre pane, so it takes whatever space the toolbar, the left pane and
    // the bottom pane leave.
    manager->AddPane(notebook, wxAuiPaneInfo().Name("documents").CenterPane().PaneBorder(false));
    // The panes added above are laid out only once Update runs.
    manager->Update();
    return panel;
}
