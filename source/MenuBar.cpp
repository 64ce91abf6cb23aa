/*
 * Turns the menu, accelerator and toolbar tables into toolkit objects. Each table function builds
 * its vector once, on first call, in a function-local static and returns a reference to it; the
 * builders walk these vectors in order. Labels and tooltips are kept untranslated in the tables
 * and pass through wxGetTranslation when each item is made, so the result follows the language in
 * effect at build time. Image fields hold pointers to the gBmp globals, so those globals must
 * still exist whenever a builder dereferences them.
 */
#include "MenuBar.h"

#include "controls/ThemeColours.h"
#include "controls/ToolbarArt.h"
#include "utilities/CommandIds.h"
#include "utilities/Dpi.h"
#include "utilities/Menus.h"

#include <wx/aui/auibar.h>
#include <wx/intl.h>
#include <wx/menu.h>

namespace {

using K = MenuEntryKind;

// Only Item may carry an image; Check, Separator and Sub always leave it null.
MenuEntry Item(int id, const char* label, const wxBitmapBundle* image = nullptr) {
    return {K::Normal, id, label, image};
}
MenuEntry Check(int id, const char* label) { return {K::Check, id, label, nullptr}; }
MenuEntry Separator() { return {K::Separator, 0, "", nullptr}; }
// Sub alone sets the submenu field. Its id is wxID_ANY because the builder appends the submenu by
// object and does not use the id.
MenuEntry Sub(const char* label, Submenu which) { return {K::Submenu, wxID_ANY, label, nullptr, which}; }

ToolSpec Tool(int id, const char* label, const wxBitmapBundle* image, const wxBitmapBundle* disabledImage,
              const char* tooltip, bool dropDown = false) {
    return {ToolKind::Tool, id, label, image, disabledImage, tooltip, dropDown};
}
// Only the kind is set; the id, label, images and tooltip keep the struct's defaults, which the
// builder never reads for a separator.
ToolSpec ToolSeparator() { return {ToolKind::Separator}; }

void AppendEntry(wxMenu* menu, const MenuEntry& entry) {
    // An empty label becomes an empty wxString without a catalogue lookup; any other label is
    // looked up, and the "\t" suffix that names the shortcut travels along with it.
    const wxString label = entry.label[0] ? wxGetTranslation(entry.label) : wxString();
    switch (entry.kind) {
    case K::Separator: menu->AppendSeparator(); break;
    // The check item is built by hand because neither helper used here makes a checkable item.
    case K::Check: menu->Append(new wxMenuItem(menu, entry.id, label, wxString(), wxITEM_CHECK)); break;
    case K::Normal:
        // Items with an image go through the bitmap helper; the others get a plain item.
        if (entry.image)
            AppendMenuItemWithBitmap(menu, entry.id, label, *entry.image);
        else
            AppendMenuItem(menu, entry.id, label);
        break;
    // Sub entries are skipped here, so this function never creates a submenu; BuildMainMenuBar
    // handles that kind before calling here.
    case K::Submenu: break;  // made by the caller
    }
}

}  // namespace

const std::vector<MenuSpec>& MainMenus() {
    // Create Collection Icon Files appears under both File and Collection with the same command
    // id, so either item reaches one handler. The overlay images come from OverlayPositionBitmap
    // with positions 1 to 4, one for each corner item.
    static const std::vector<MenuSpec> menus = {
        {wxTRANSLATE("&File"),
         {Item(cmd::kNewCollection, "New Icon Collection\tCtrl+N", &gBmpNormalFile),
          Item(cmd::kOpenCollection, "Open...\tCtrl+O", &gBmpFileOpen), Sub("Recent Files", Submenu::RecentFiles),
          Separator(),
          Item(cmd::kCreateCollectionIconFiles, "Create Collection Icon Files...\tF4", &gBmpGenerateIcons),
          Separator(), Item(cmd::kSaveCollection, "Save\tCtrl+S", &gBmpFileSave),
          Item(cmd::kSaveCollectionAs, "Save As..."), Item(cmd::kCloseCollection, "Close\tCtrl+F4"), Separator(),
          Item(cmd::kExit, "&Quit")}},
        {wxTRANSLATE("&Edit"),
         {Item(cmd::kUndo, "Undo\tCtrl-Z", &gBmpUndo), Item(cmd::kRedo, "Redo\tCtrl-Y", &gBmpRedo), Separator(),
          Item(cmd::kCut, "Cut\tCtrl-X", &gBmpCut), Item(cmd::kCopy, "Copy\tCtrl-C", &gBmpCopy),
          Item(cmd::kPaste, "Paste\tCtrl-V", &gBmpPaste), Item(cmd::kDelete, "Delete\tDel", &gBmpDelete),
          Separator(), Item(cmd::kEditIcon, "Edit Icon", &gBmpEdit), Sub("Edit Icon With", Submenu::EditIconWith),
          Item(cmd::kDuplicateForEdition, "Duplicate For Edition\tCtrl+D", &gBmpDuplicate),
          Item(cmd::kViewInFolder, "View In Folder..."), Check(cmd::kDarkModeIcons, "Dark Mode Icons"), Separator(),
          Item(cmd::kRenameIcons, "Rename..."), Item(cmd::kDeleteIcons, "Delete"), Separator(),
          Item(cmd::kSelectAll, "Select All\tCtrl+A"), Item(cmd::kSelectNone, "Select None\tShift+Ctrl+A"),
          Item(cmd::kFind, "Find\tCtrl+F", &gBmpFind), Separator(),
          Item(cmd::kProperties, "Properties", &gBmpProperties), Separator(),
          Item(cmd::kChangeLanguage, "Change Application Language...", &gBmpLanguage),
          Item(cmd::kPreferences, "Preferences...\tF2", &gBmpGear)}},
        {wxTRANSLATE("&Collection"),
         {Item(cmd::kAddGeneratedIconsToCollection, "Add Generated Icons to Collection...\tCtrl+W",
               &gBmpAddToCollectionMenu),
          Item(cmd::kCreateCollectionIconFiles, "Create Collection Icon Files...\tF4", &gBmpGenerateIcons),
          Separator(), Sub("Sort", Submenu::Sort), Separator(),
          Item(cmd::kCollectionOverlayTopLeft, "Overlay Position: Top-Left\tF5", &OverlayPositionBitmap(1)),
          Item(cmd::kCollectionOverlayTopRight, "Overlay Position: Top-Right\tF6", &OverlayPositionBitmap(2)),
          Item(cmd::kCollectionOverlayBottomLeft, "Overlay Position: Bottom-Left\tF7", &OverlayPositionBitmap(3)),
          Item(cmd::kCollectionOverlayBottomRight, "Overlay Position: Bottom-Right\tF8", &OverlayPositionBitmap(4)),
          Item(cmd::kRemoveOverlay, "Remove Overlay"), Separator(),
          Item(cmd::kCollectionProperties, "Properties", &gBmpProperties)}},
        {wxTRANSLATE("&View"),
         {Check(cmd::kToggleGenerationPane, "Generated Icons Window\tF11"),
          Check(cmd::kToggleCollectionsPane, "Icon Collections Window\tF12"), Separator(),
          Check(cmd::kToggleGrid, "Show Grid\tCtrl+H"), Check(cmd::kToggleAnchorPoints, "Show Anchor Points\tCtrl+J"),
          Check(cmd::kToggleControlPoints, "Show Control Points\tCtrl+K"), Separator(),
          Item(cmd::kRestoreDefaultLayout, "Restore Default Windows Positions")}},
        {wxTRANSLATE("&Help"),
         {Item(cmd::kHelp, "Help\tF1", &gBmpHelp),
          Item(cmd::kCommandLineUsage, "Command Line Usage...", &gBmpCommandLine),
          Item(cmd::kWhatsNew, "What's New...", &gBmpInformation), Separator(),
          Item(cmd::kCheckForUpdates, "Check For Updates", &gBmpUpdate), Separator(),
          Item(cmd::kAbout, "About Velmora Quillora", &gBmpApplication)}},
    };
    return menus;
}

// The Sort submenu's entries are kept apart from MainMenus because they are appended into the
// submenu that the builder makes for Submenu::Sort.
const std::vector<MenuEntry>& SortMenuEntries() {
    static const std::vector<MenuEntry> entries = {Item(cmd::kSortAscending, "Ascending"),
                                                   Item(cmd::kSortDescending, "Descending")};
    return entries;
}

const std::vector<AcceleratorSpec>& MainAccelerators() {
    // F5 to F8 send the kOverlayKey ids, not the kCollectionOverlay ids that the Collection menu
    // items use. Keys that appear only in menu labels, such as Ctrl+S or Ctrl+X, are not listed
    // here and depend on the menu items alone.
    static const std::vector<AcceleratorSpec> table = {
        {wxACCEL_CTRL, 'N', cmd::kNewCollection},
        {wxACCEL_CTRL, 'O', cmd::kOpenCollection},
        {wxACCEL_NORMAL, WXK_F4, cmd::kCreateCollectionIconFiles},
        {wxACCEL_NORMAL, WXK_F1, cmd::kHelp},
        {wxACCEL_CTRL, WXK_F4, cmd::kCloseCollection},
        {wxACCEL_ALT, WXK_RETURN, cmd::kProperties},
        {wxACCEL_CTRL, 'W', cmd::kAddGeneratedIconsToCollection},
        {wxACCEL_CTRL, 'A', cmd::kSelectAll},
        {wxACCEL_CTRL, 'Z', cmd::kUndo},
        {wxACCEL_CTRL, 'Y', cmd::kRedo},
        {wxACCEL_CTRL, 'H', cmd::kToggleGrid},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'A', cmd::kSelectNone},
        {wxACCEL_NORMAL, WXK_F5, cmd::kOverlayKeyTopLeft},
        {wxACCEL_NORMAL, WXK_F6, cmd::kOverlayKeyTopRight},
        {wxACCEL_NORMAL, WXK_F7, cmd::kOverlayKeyBottomLeft},
        {wxACCEL_NORMAL, WXK_F8, cmd::kOverlayKeyBottomRight},
        {wxACCEL_CTRL, 'F', cmd::kFind},
        {wxACCEL_NORMAL, WXK_F3, cmd::kCreateGeneratedIconFiles},
        {wxACCEL_NORMAL, WXK_F2, cmd::kPreferences},
        {wxACCEL_NORMAL, WXK_F11, cmd::kToggleGenerationPane},
        {wxACCEL_NORMAL, WXK_F12, cmd::kToggleCollectionsPane},
        {wxACCEL_CTRL, 'J', cmd::kToggleAnchorPoints},
        {wxACCEL_CTRL, 'K', cmd::kToggleControlPoints},
    };
    return table;
}

const std::vector<ToolSpec>& MainToolBarTools() {
    // A null disabled image, as on the first three tools, gives an empty bundle at build time.
    // Only Help opens a drop-down. The closing stretch spacer takes up the toolbar's free width.
    static const std::vector<ToolSpec> tools = {
        Tool(cmd::kNewCollection, "New", &gBmpTbNew, nullptr, "New Collection (Ctrl+N)"),
        Tool(cmd::kOpenCollection, "", &gBmpTbOpen, nullptr, "Open Collection (Ctrl+O)"),
        Tool(cmd::kSaveCollection, "", &gBmpTbSave, nullptr, "Save Collection (Ctrl+S)"),
        ToolSeparator(),
        Tool(cmd::kCut, "", &gBmpTbCut, &gBmpTbCutDisabled, "Cut (Ctrl+X)"),
        Tool(cmd::kCopy, "", &gBmpTbCopy, &gBmpTbCopyDisabled, "Copy (Ctrl+C)"),
        Tool(cmd::kPaste, "Paste", &gBmpTbPaste, &gBmpTbPasteDisabled, "Paste (Ctrl+V)"),
        ToolSeparator(),
        Tool(cmd::kUndo, "", &gBmpTbUndo, &gBmpTbUndoDisabled, "Undo (Ctrl+Z)"),
        Tool(cmd::kRedo, "", &gBmpTbRedo, &gBmpTbRedoDisabled, "Redo (Ctrl+Y)"),
        ToolSeparator(),
        Tool(cmd::kAddGeneratedIconsToCollection, "Add", &gBmpTbAdd, &gBmpTbAddDisabled, "Add Icon to Collection"),
        Tool(cmd::kDuplicateForEdition, "", &gBmpTbDuplicate, &gBmpTbDuplicateDisabled, "Duplicate Icon for Edition"),
        Tool(cmd::kEditIcon, "Edit", &gBmpTbEdit, &gBmpTbEditDisabled, "Edit Icon in External Editor"),
        Tool(cmd::kEditWithStelvane, "Stelvane", &gBmpTbStelvane, &gBmpTbStelvaneDisabled, "Edit in Velmora Stelvane..."),
        ToolSeparator(),
        Tool(cmd::kCreateCollectionIconFiles, "Create Collection Icon Files", &gBmpTbGenerateIcons, &gBmpTbGenerateIconsDisabled,
             "Create Collection Icon Files (F4)"),
        ToolSeparator(),
        Tool(cmd::kFind, "Find", &gBmpTbFind, &gBmpTbFindDisabled, "Find Icons (Ctrl+F)"),
        Tool(cmd::kProperties, "", &gBmpTbProperties, &gBmpTbPropertiesDisabled, "Properties (Alt+Enter)"),
        ToolSeparator(),
        Tool(cmd::kCheckForUpdates, "Update", &gBmpTbUpdate, &gBmpTbUpdateDisabled, "Check for Updates"),
        Tool(cmd::kHelp, "Help", &gBmpTbHelp, &gBmpTbHelpDisabled, "Help (F1)", true),
        Tool(cmd::kSuggest, "Suggest", &gBmpTbSuggest, &gBmpTbSuggestDisabled, "Suggest feature, icons, report bugs..."),
        {ToolKind::StretchSpacer},
    };
    return tools;
}

// The bar takes ownership of each menu it is given, and each menu owns its submenus; the caller
// owns the returned bar.
wxMenuBar* BuildMainMenuBar(const std::vector<wxString>& editorNames, wxMenu** recentFiles) {
    auto* bar = new wxMenuBar;
    for (const MenuSpec& menuDef : MainMenus()) {
        auto* menu = new wxMenu;
        for (const MenuEntry& entry : menuDef.entries) {
            // Every entry except a submenu goes straight to AppendEntry; a submenu entry gets a
            // new menu whose content depends on its kind.
            if (entry.kind != K::Submenu) {
                AppendEntry(menu, entry);
                continue;
            }
            auto* sub = new wxMenu;
            if (entry.submenu == Submenu::EditIconWith) {
                int id = cmd::kEditIconWithFirst;
                for (const wxString& name : editorNames) {
                    // Ids run from kEditIconWithFirst upward, and names past kEditIconWithLast are
                    // dropped. If the range held three ids, five editor names would give only the
                    // first three items.
                    if (id > cmd::kEditIconWithLast) break;
                    AppendMenuItem(sub, id++, name);
                }
            } else if (entry.submenu == Submenu::Sort) {
                // Each Sort item is appended through AppendEntry, so it is translated and drawn
                // like a top-level entry.
                for (const MenuEntry& item : SortMenuEntries()) AppendEntry(sub, item);
            } else if (entry.submenu == Submenu::RecentFiles && recentFiles) {
                *recentFiles = sub;
            }
            // A Recent Files submenu stays empty here. When recentFiles is null it is still
            // appended, and no pointer to it is handed back.
            wxMenuItem* item = menu->AppendSubMenu(sub, wxGetTranslation(entry.label));
            // The Edit Icon With submenu is appended even when there are no editors, and its item
            // is then disabled.
            if (entry.submenu == Submenu::EditIconWith && editorNames.empty()) item->Enable(false);
        }
        bar->Append(menu, wxGetTranslation(menuDef.title));
    }
    return bar;
}

wxAcceleratorTable BuildMainAcceleratorTable() {
    std::vector<wxAcceleratorEntry> entries;
    // Each spec becomes one wxAcceleratorEntry, in table order.
    for (const AcceleratorSpec& accel : MainAccelerators()) entries.emplace_back(accel.flags, accel.key, accel.command);
    // The entries are read while the local vector is still alive; the count is cast because the
    // constructor takes an int.
    return wxAcceleratorTable(int(entries.size()), entries.data());
}

wxAuiToolBar* BuildMainToolBar(wxWindow* parent, wxAuiToolBarArt* toolArt) {
    auto* bar = new wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_PLAIN_BACKGROUND | wxAUI_TB_HORIZONTAL | wxAUI_TB_HORZ_TEXT |
                                     wxAUI_TB_OVERFLOW);
    // The padding goes through ScaleByDpi, so a value of 4 grows on high-density screens.
    bar->SetToolBorderPadding(ScaleByDpi(4));
    // With a null art the toolbar keeps its own default art.
    if (toolArt) bar->SetArtProvider(toolArt);
    for (const ToolSpec& tool : MainToolBarTools()) {
        switch (tool.kind) {
        case ToolKind::Separator: bar->AddSeparator(); break;
        case ToolKind::StretchSpacer: bar->AddStretchSpacer(1); break;
        case ToolKind::Tool: {
            const wxBitmapBundle disabled = tool.disabledImage ? *tool.disabledImage : wxBitmapBundle();
            // Empty labels stay empty, which leaves those tools with their image only and no text
            // beside it.
            const wxString label = tool.label[0] ? wxGetTranslation(tool.label) : wxString();
            bar->AddTool(tool.id, label, *tool.image, disabled, wxITEM_NORMAL,
                         wxGetTranslation(tool.tooltip), wxString(), nullptr);
            // The drop-down flag is set after AddTool because it needs the tool to exist, looked
            // up by its id.
            if (tool.dropDown) bar->SetToolDropDown(tool.id, true);
            break;
        }
        }
    }
    // Realize lays out the tools added so far, so it runs after the last tool and before the
    // overflow handler needs the final layout.
    bar->Realize();
    // With every tool in view, the overflow arrow has nothing to offer: a click on its place is
    // taken here, so no empty menu opens.
    bar->Bind(wxEVT_AUITOOLBAR_OVERFLOW_CLICK, [bar](wxAuiToolBarEvent& event) {
        // Skip passes the click on to the default handling, which opens the overflow menu, only
        // when some tools do not fit; otherwise the event is consumed here.
        if (ToolBarCutsOffTools(*bar)) event.Skip();
    });
    return bar;
}
