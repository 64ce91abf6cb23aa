// The main window on a (virtual) display: first and second start, menus, accelerators, toolbar,
// theme colours of the dock, and web request events.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "App.h"
#include "Layout.h"
#include "MainFrame.h"
#include "TestSupport.h"
#include "controls/DockArt.h"
#include "controls/ThemeColours.h"
#include "platform/Folders.h"
#include "generation/ExternalPrograms.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"
#include "utilities/HttpTransfer.h"

#include <gtk/gtk.h>

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <sys/stat.h>

#include "controls/MessageBox.h"
#include "library/VmIconCollectionView.h"
#include "ModalHook.h"
#include "Settle.h"

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;


/// Starts the program's windows the way the application object does (light theme).
MainFrame* Start() {
    setenv("QUILLORA_NO_WEBVIEW", "1", 1);
    ConfigureProgram(1);
    MainFrame* frame = CreateMainWindow();
    frame->Show();
    Settle(300);
    return frame;
}

/// Closes the window as the window manager's close box does, then ends the program's run.
void Stop(MainFrame* frame) {
    frame->Close();
    for (int i = 0; i < 200 && gMainFrame; ++i) Settle(10);
    ShutDownProgram();
}

std::string ConfigText() { return testsupport::ReadFile(platform::UserConfigFile().ToStdString()); }

/// The colour of one pixel of the window as the X server shows it.
wxColour Probe(wxWindow* window, wxPoint at) {
    GdkWindow* gdk = gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
    if (!gdk) return wxColour();
    // The frame's client origin within its GDK window.
    const wxPoint offset = window->GetClientAreaOrigin();
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk, at.x + offset.x, at.y + offset.y, 1, 1);
    if (!pixbuf) return wxColour();
    const guchar* p = gdk_pixbuf_get_pixels(pixbuf);
    wxColour colour(p[0], p[1], p[2]);
    g_object_unref(pixbuf);
    return colour;
}

TEST(MainWindow, FirstStartSecondStartAndTheKeysInBetween) {
    MainFrame* frame = Start();
    ASSERT_EQ(gMainFrame, frame);
    EXPECT_EQ(frame->GetTitle(), "Velmora Quillora");
    for (const char* name :
         {"toolbar", "icon_sets", "thumbnails_icons", "thumbnails_overlays", "generation", "documents"}) {
        const wxAuiPaneInfo& pane = frame->Manager().GetPane(name);
        ASSERT_TRUE(pane.IsOk()) << name;
        EXPECT_TRUE(pane.IsShown()) << name;
        EXPECT_NE(pane.window, nullptr) << name;
    }
    EXPECT_EQ(frame->Manager().GetAllPanes().GetCount(), 6u);
    // No stored geometry: the built-in layout for the screen's work area (with a margin only where
    // the screen is large; this one is 1280 wide, so the window takes the whole width).
    const MainWindowLayout builtIn = ComputeMainWindowLayout(wxDisplay(0u).GetClientArea(), gDpiScale);
    EXPECT_EQ(frame->GetRect(), builtIn.frame);
    if (gScreenWidth < 1400) { EXPECT_EQ(frame->GetSize().x, gScreenWidth); }
    if (gScreenHeight >= 900) { EXPECT_EQ(frame->GetSize().y, gScreenHeight - 80); }

    // Folders and the keys the start writes at once.
    for (const wxString& folder : {platform::UserDataFolder(), platform::ImageCacheFolder(), gStockIconsRoot,
                                   gCustomIconsRoot, gCollectionsFolder, gColorPalettesFolder})
        EXPECT_TRUE(wxDirExists(folder)) << folder;
    const fs::path configFile = platform::UserConfigFile().ToStdString();
    ASSERT_TRUE(fs::exists(configFile));
    struct stat info {};
    ASSERT_EQ(stat(configFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::string text = ConfigText();
    for (const char* key : {"ScreenPPI=", "perspective4_default=", "ImageCache=", "StockIconsRootPathname=",
                            "CustomIconsRootPathname="})
        EXPECT_NE(text.find(key), std::string::npos) << key << "\n" << text;
    EXPECT_EQ(text.find("perspective4="), std::string::npos) << "no saved layout before the first exit";

    // The user moves the window, resizes it and closes the generated icons pane.
    frame->SetSize(70, 50, 1040, 780);
    frame->Manager().GetPane("generation").Hide();
    frame->Manager().Update();
    Settle(200);
    const wxRect geometry = frame->GetRect();
    const wxString layout = frame->Manager().SavePerspective();
    Stop(frame);
    EXPECT_EQ(gMainFrame, nullptr);
    EXPECT_EQ(gConfig, nullptr);

    text = ConfigText();
    for (const char* key : {"IconDisplaySize=72", "ColorColorizeIcons=3947580", "InkscapeExePathname=",
                            "CurrentOpenSaveDir=", "[Persistent_Options/RecentColors]", "perspective4=",
                            "[Persistent_Options/Window/frame]"})
        EXPECT_NE(text.find(key), std::string::npos) << key << "\n" << text;

    // Second start: the same geometry and layout.
    frame = Start();
    EXPECT_EQ(frame->GetSize(), geometry.GetSize());
    EXPECT_EQ(frame->GetPosition(), geometry.GetPosition());
    EXPECT_FALSE(frame->Manager().GetPane("generation").IsShown());
    EXPECT_EQ(frame->Manager().SavePerspective(), layout);

    // "Restore Default Windows Positions" brings the closed pane back.
    wxCommandEvent restore(wxEVT_MENU, cmd::kRestoreDefaultLayout);
    frame->GetEventHandler()->ProcessEvent(restore);
    EXPECT_TRUE(frame->Manager().GetPane("generation").IsShown());
    frame->Manager().GetPane("generation").Hide();
    frame->Manager().Update();
    Stop(frame);

    // The screen's pixels per inch changed since: the built-in layout, once.
    text = ConfigText();
    const size_t ppi = text.find("ScreenPPI=");
    ASSERT_NE(ppi, std::string::npos);
    text.replace(ppi, text.find('\n', ppi) - ppi, "ScreenPPI=1");
    ASSERT_TRUE(testsupport::WriteFile(platform::UserConfigFile().ToStdString(), text));
    frame = Start();
    EXPECT_TRUE(gIgnoreSavedLayout);
    EXPECT_TRUE(frame->Manager().GetPane("generation").IsShown());
    Stop(frame);
    frame = Start();
    EXPECT_FALSE(gIgnoreSavedLayout);
    Stop(frame);
}

/// One line per item: id, label, accelerator, "image" when it has one, "check" for check items;
/// submenus are indented below their item.
void DumpMenu(const wxMenu* menu, const std::string& indent, std::ostringstream& out) {
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) {
            out << indent << "---\n";
            continue;
        }
        out << indent << (item->IsSubMenu() ? -1 : item->GetId()) << " \"" << item->GetItemLabelText().ToStdString()
            << "\"";
        if (wxAcceleratorEntry* accel = item->GetAccel()) {
            out << " " << accel->ToString().ToStdString();
            delete accel;
        }
        if (item->GetBitmapBundle().IsOk()) out << " image";
        if (item->IsCheckable()) out << " check";
        if (!item->IsEnabled()) out << " disabled";
        out << "\n";
        if (item->IsSubMenu()) DumpMenu(item->GetSubMenu(), indent + "  ", out);
    }
}

TEST(MainWindow, MenusAcceleratorsAndToolbarFollowTheTables) {
    MainFrame* frame = Start();
    std::ostringstream dump;
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        dump << "[" << bar->GetMenuLabel(i).ToStdString() << "]\n";
        DumpMenu(bar->GetMenu(i), "  ", dump);
    }
    // Written from the menu tables (the toolkit writes accelerators in its own canonical form).
    const char* expected = R"X([&File]
  6001 "New Icon Collection" Ctrl+N image
  6002 "Open..." Ctrl+O image
  -1 "Recent Files"
  ---
  6006 "Create Collection Icon Files..." F4 image
  ---
  6003 "Save" Ctrl+S image
  6004 "Save As..."
  6005 "Close" Ctrl+F4
  ---
  5006 "Quit"
[&Edit]
  6012 "Undo" Ctrl+Z image
  6013 "Redo" Ctrl+Y image
  ---
  6014 "Cut" Ctrl+X image
  6015 "Copy" Ctrl+C image
  6016 "Paste" Ctrl+V image
  6017 "Delete" Delete image
  ---
  6025 "Edit Icon" image
{EDITORS}  6039 "Duplicate For Edition" Ctrl+D image
  6041 "View In Folder..."
  6042 "Dark Mode Icons" check
  ---
  6038 "Rename..."
  6037 "Delete"
  ---
  6019 "Select All" Ctrl+A
  6020 "Select None" Ctrl+Shift+A
  6023 "Find" Ctrl+F image
  ---
  6018 "Properties" image
  ---
  6111 "Change Application Language..." image
  5022 "Preferences..." F2 image
[&Collection]
  6007 "Add Generated Icons to Collection..." Ctrl+W image
  6006 "Create Collection Icon Files..." F4 image
  ---
  -1 "Sort"
    6021 "Ascending"
    6022 "Descending"
  ---
  6043 "Overlay Position: Top-Left" F5 image
  6044 "Overlay Position: Top-Right" F6 image
  6046 "Overlay Position: Bottom-Left" F7 image
  6045 "Overlay Position: Bottom-Right" F8 image
  6096 "Remove Overlay"
  ---
  6011 "Properties" image
[&View]
  6098 "Generated Icons Window" F11 check
  6099 "Icon Collections Window" F12 check
  ---
  6100 "Show Grid" Ctrl+H check
  6101 "Show Anchor Points" Ctrl+J check
  6102 "Show Control Points" Ctrl+K check
  ---
  6097 "Restore Default Windows Positions"
[&Help]
  5009 "Help" F1 image
  6110 "Command Line Usage..." image
  6109 "What's New..." image
  ---
  6105 "Check For Updates" image
  ---
  5014 "About Velmora Quillora" image
)X";
    // One "Edit Icon With" item per editor found on this machine, from 6027; none: disabled.
    std::string editors = gEditorNames.empty() ? "  -1 \"Edit Icon With\" disabled\n" : "  -1 \"Edit Icon With\"\n";
    for (size_t i = 0; i < gEditorNames.size(); ++i)
        editors += "    " + std::to_string(6027 + i) + " \"" + gEditorNames[i].ToStdString() + "\"\n";
    std::string want = expected;
    want.replace(want.find("{EDITORS}"), 9, editors);
    EXPECT_EQ(dump.str(), want);

    // The frame's own accelerators, consulted before the keys of the menu labels.
    struct Key {
        int flags, code, command;
    };
    const Key keys[] = {{wxACCEL_CTRL, 'N', 6001}, {wxACCEL_CTRL, 'O', 6002}, {0, WXK_F4, 6006},
                        {0, WXK_F1, 5009},         {wxACCEL_CTRL, WXK_F4, 6005}, {wxACCEL_ALT, WXK_RETURN, 6018},
                        {wxACCEL_CTRL, 'W', 6007}, {wxACCEL_CTRL, 'A', 6019}, {wxACCEL_CTRL, 'Z', 6012},
                        {wxACCEL_CTRL, 'Y', 6013}, {wxACCEL_CTRL, 'H', 6100}, {wxACCEL_CTRL | wxACCEL_SHIFT, 'A', 6020},
                        {0, WXK_F5, 6052},         {0, WXK_F6, 6053},         {0, WXK_F7, 6055},
                        {0, WXK_F8, 6054},         {wxACCEL_CTRL, 'F', 6023}, {0, WXK_F3, 6103},
                        {0, WXK_F2, 5022},         {0, WXK_F11, 6098},        {0, WXK_F12, 6099},
                        {wxACCEL_CTRL, 'J', 6101}, {wxACCEL_CTRL, 'K', 6102}};
    const wxAcceleratorTable* table = frame->GetAcceleratorTable();
    for (const Key& key : keys) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key.code;
        event.SetControlDown(key.flags & wxACCEL_CTRL);
        event.SetAltDown(key.flags & wxACCEL_ALT);
        event.SetShiftDown(key.flags & wxACCEL_SHIFT);
        EXPECT_EQ(table->GetCommand(event), key.command) << "key " << key.code << " flags " << key.flags;
    }
    wxKeyEvent ctrlS(wxEVT_KEY_DOWN);
    ctrlS.m_keyCode = 'S';
    ctrlS.SetControlDown(true);
    EXPECT_EQ(table->GetCommand(ctrlS), -1) << "Ctrl+S acts through the menu bar only";

    // The toolbar: 18 tools, separators and the stretch spacer.
    auto* toolbar = dynamic_cast<wxAuiToolBar*>(frame->Manager().GetPane("toolbar").window);
    ASSERT_NE(toolbar, nullptr);
    std::ostringstream tools;
    int toolCount = 0;
    for (size_t i = 0; i < toolbar->GetToolCount(); ++i) {
        wxAuiToolBarItem* tool = toolbar->FindToolByIndex(int(i));
        // Kinds past wxITEM_MAX are the toolbar's own: here only the stretch spacer.
        if (tool->GetKind() == wxITEM_SEPARATOR) {
            tools << "---\n";
        } else if (tool->GetKind() >= wxITEM_MAX) {
            tools << "spacer " << tool->GetProportion() << "\n";
        } else {
            ++toolCount;
            tools << tool->GetId() << " \"" << tool->GetLabel().ToStdString() << "\" \""
                  << tool->GetShortHelp().ToStdString() << "\"" << (tool->GetBitmapBundle().IsOk() ? " image" : "")
                  << (tool->GetDisabledBitmapBundle().IsOk() ? " disabled-image" : "")
                  << (tool->HasDropDown() ? " dropdown" : "") << "\n";
        }
    }
    EXPECT_EQ(toolCount, 18);
    EXPECT_EQ(tools.str(), R"X(6001 "New" "New Collection (Ctrl+N)" image
6002 "" "Open Collection (Ctrl+O)" image
6003 "" "Save Collection (Ctrl+S)" image
---
6014 "" "Cut (Ctrl+X)" image disabled-image
6015 "" "Copy (Ctrl+C)" image disabled-image
6016 "Paste" "Paste (Ctrl+V)" image disabled-image
---
6012 "" "Undo (Ctrl+Z)" image disabled-image
6013 "" "Redo (Ctrl+Y)" image disabled-image
---
6007 "Add" "Add Icon to Collection" image disabled-image
6039 "" "Duplicate Icon for Edition" image disabled-image
6025 "Edit" "Edit Icon in External Editor" image disabled-image
6107 "Stelvane" "Edit in Velmora Stelvane..." image disabled-image
---
6006 "Create Collection Icon Files" "Create Collection Icon Files (F4)" image disabled-image
---
6023 "Find" "Find Icons (Ctrl+F)" image disabled-image
6018 "" "Properties (Alt+Enter)" image disabled-image
---
6105 "Update" "Check for Updates" image disabled-image
5009 "Help" "Help (F1)" image disabled-image dropdown
6106 "Suggest" "Suggest feature, icons, report bugs..." image disabled-image
spacer 1
)X");

    // Update-UI through the window. The first start opens one empty collection: the document
    // commands work on it, creating its icon files and the item commands do not.
    wxAuiNotebook* notebook = frame->DocumentsNotebook();
    ASSERT_NE(notebook, nullptr);
    ASSERT_EQ(notebook->GetPageCount(), 1u);
    EXPECT_TRUE(notebook->GetPageText(0).StartsWith("Collection 1"));
    const auto enabled = [frame](int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_TRUE(event.GetSetEnabled()) << id;
        return event.GetEnabled();
    };
    EXPECT_TRUE(enabled(cmd::kSaveCollection));
    EXPECT_FALSE(enabled(cmd::kCreateCollectionIconFiles));
    EXPECT_FALSE(enabled(cmd::kCut));
    EXPECT_FALSE(enabled(cmd::kUndo));
    notebook->DeletePage(0);
    EXPECT_FALSE(enabled(cmd::kSaveCollection));
    wxCommandEvent newCollection(wxEVT_MENU, cmd::kNewCollection);
    frame->GetEventHandler()->ProcessEvent(newCollection);
    ASSERT_EQ(notebook->GetPageCount(), 1u);
    EXPECT_TRUE(notebook->GetPageText(0).StartsWith("Collection 2"));
    EXPECT_TRUE(enabled(cmd::kSaveCollection));

    wxUpdateUIEvent grid(cmd::kToggleGrid);
    grid.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(grid);
    EXPECT_EQ(grid.GetChecked(), gShowGenerationPanelGrid);
    wxCommandEvent toggle(wxEVT_MENU, cmd::kToggleGrid);
    const bool before = gShowGenerationPanelGrid;
    frame->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_NE(gShowGenerationPanelGrid, before);
    EXPECT_EQ(gConfig->ReadBool("Options/ShowGenerationPanelGrid", before), !before) << "written at once";
    frame->GetEventHandler()->ProcessEvent(toggle);
    Stop(frame);
}

TEST(MainWindow, ANarrowWindowKeepsEveryToolReachableThroughTheOverflow) {
    MainFrame* frame = Start();
    wxAuiToolBar* bar = nullptr;
    for (wxWindow* child : frame->GetChildren())
        if (auto* found = dynamic_cast<wxAuiToolBar*>(child)) bar = found;
    ASSERT_NE(bar, nullptr);
    frame->SetSize(0, 0, 1800, 700);
    frame->Manager().Update();
    SettleUntil([&] { return bar->GetToolFits(cmd::kSuggest); });
    EXPECT_TRUE(bar->GetToolFits(cmd::kSuggest)) << "a wide window shows every tool";
    // Narrower than the toolbar's tools (longer labels of other languages do the same): the tools
    // at the end no longer fit, and the overflow button offers them.
    frame->SetSize(560, 500);
    frame->Manager().Update();
    SettleUntil([&] { return !bar->GetToolFits(cmd::kSuggest); });
    EXPECT_FALSE(bar->GetToolFits(cmd::kSuggest));
    EXPECT_TRUE(bar->GetOverflowVisible()) << "Help and Suggest must stay reachable";
    Stop(frame);
}

/// Clicks the place of the toolbar's overflow arrow as a user does and gives the menu that opened
/// there, its entries by id (label text and shortcut), closed again with a key press; empty when
/// no menu opened. The menu is modal: once the click has been handled, it has opened and closed.
std::map<int, std::pair<wxString, wxString>> OverflowMenuEntries(wxAuiToolBar* bar) {
    auto entries = std::make_shared<std::map<int, std::pair<wxString, wxString>>>();
    auto opened = std::make_shared<bool>(false), released = std::make_shared<bool>(false);
    auto onOpen = [entries, opened](wxMenuEvent& event) {
        *opened = true;
        if (wxMenu* menu = event.GetMenu())
            for (const wxMenuItem* item : menu->GetMenuItems()) {
                std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
                (*entries)[item->GetId()] = {item->GetItemLabelText(), accel ? accel->ToString() : wxString()};
            }
        event.Skip();
    };
    // Without a menu the bar itself gets the release of the click.
    auto onRelease = [released](wxMouseEvent& event) {
        *released = true;
        event.Skip();
    };
    bar->Bind(wxEVT_MENU_OPEN, onOpen);
    bar->Bind(wxEVT_LEFT_UP, onRelease);
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [opened](wxTimerEvent&) {
        if (*opened) wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    closer.Start(100);
    const wxSize size = bar->GetClientSize();
    const wxPoint arrow = bar->ClientToScreen(wxPoint(size.x - 5, size.y / 2));
    wxUIActionSimulator simulator;
    simulator.MouseMove(arrow);
    EXPECT_TRUE(SettleUntil([&] { return wxGetMousePosition() == arrow; })) << "the pointer did not get there";
    simulator.MouseClick();
    EXPECT_TRUE(SettleUntil([&] { return *opened || *released; })) << "the click did not reach the toolbar";
    closer.Stop();
    bar->Unbind(wxEVT_MENU_OPEN, onOpen);
    bar->Unbind(wxEVT_LEFT_UP, onRelease);
    return *entries;
}

// The overflow menu of a narrow window names each tool once and its shortcut once, in the
// shortcut column: "Help" with F1 (GTK adds the stock shortcut of Help by itself), never
// "Help (F1)" beside "F1".
TEST(MainWindow, TheOverflowMenuShowsEachShortcutOnce) {
    MainFrame* frame = Start();
    wxAuiToolBar* bar = nullptr;
    for (wxWindow* child : frame->GetChildren())
        if (auto* found = dynamic_cast<wxAuiToolBar*>(child)) bar = found;
    ASSERT_NE(bar, nullptr);
    frame->SetSize(0, 0, 560, 500);
    frame->Manager().Update();
    frame->Raise();
    SettleUntil([&] { return bar->IsShownOnScreen() && !bar->GetToolFits(cmd::kHelp); });
    ASSERT_FALSE(bar->GetToolFits(cmd::kHelp));
    std::map<int, std::pair<wxString, wxString>> entries = OverflowMenuEntries(bar);
    ASSERT_FALSE(entries.empty()) << "no overflow menu";
    ASSERT_TRUE(entries.count(cmd::kHelp));
    EXPECT_EQ(entries[cmd::kHelp].first, "Help");
    EXPECT_EQ(entries[cmd::kHelp].second, "F1");
    for (const auto& [id, entry] : entries)
        EXPECT_FALSE(!entry.second.empty() && entry.first.Contains("(" + entry.second + ")")) << entry.first;
    Stop(frame);
}

/// True when the bar's art draws anything for the overflow arrow in the bar's present state.
bool OverflowArrowDrawn(wxAuiToolBar* bar) {
    const wxSize size(32, bar->GetClientSize().y);
    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        bar->GetArtProvider()->DrawOverflowButton(dc, bar, wxRect(size), 0);
    }
    const wxImage image = bitmap.ConvertToImage();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if (image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255 || image.GetBlue(x, y) != 255) return true;
    return false;
}

// Run on a wide screen (shell_wide_toolbar): the window with room for every tool must be on it.
TEST(WideScreen, TheOverflowArrowShowsAndOpensOnlyWhileAToolIsCutOff) {
    if (wxDisplay(0u).GetClientArea().width < 1800) GTEST_SKIP() << "needs a screen 1800 pixels wide";
    MainFrame* frame = Start();
    wxAuiToolBar* bar = nullptr;
    for (wxWindow* child : frame->GetChildren())
        if (auto* found = dynamic_cast<wxAuiToolBar*>(child)) bar = found;
    ASSERT_NE(bar, nullptr);
    const struct {
        int width;
        bool cutOff;
    } cases[] = {{1800, false}, {560, true}};
    for (const auto& c : cases) {
        frame->SetSize(0, 0, c.width, 600);
        frame->Manager().Update();
        frame->Raise();
        SettleUntil([&] { return !bar->GetToolFits(cmd::kSuggest) == c.cutOff; });
        ASSERT_EQ(!bar->GetToolFits(cmd::kSuggest), c.cutOff) << c.width;
        EXPECT_EQ(OverflowArrowDrawn(bar), c.cutOff) << c.width;
        EXPECT_EQ(!OverflowMenuEntries(bar).empty(), c.cutOff) << c.width;
    }
    Stop(frame);
}

TEST(MainWindow, DockColoursFollowTheThemeAndComeBackWhenTheToolkitResetsThem) {
    MainFrame* frame = Start();
    frame->SetSize(0, 0, 1200, 900);
    frame->Raise();
    Settle(400);
    wxAuiDockArt* art = frame->GetDockArt();
    ASSERT_NE(art, nullptr);
    const wxAuiPaneInfo& icons = frame->Manager().GetPane("thumbnails_icons");
    const wxAuiPaneInfo& sets = frame->Manager().GetPane("icon_sets");
    // A point in the caption bar right of its text, and the middle of the sash right of the tree.
    const wxPoint caption(icons.rect.x + icons.rect.width * 3 / 4, icons.rect.y + 4);
    const wxPoint sash(sets.rect.GetRight() + 1 + kSashSize / 2, sets.rect.y + sets.rect.height / 2);

    EXPECT_EQ(art->GetColour(wxAUI_DOCKART_SASH_COLOUR), wxColour(195, 195, 195));
    EXPECT_EQ(art->GetColour(wxAUI_DOCKART_BORDER_COLOUR), wxColour(255, 255, 255));
    EXPECT_EQ(Probe(frame, caption), wxColour(245, 245, 245));
    EXPECT_EQ(Probe(frame, sash), wxColour(195, 195, 195));

    // The toolkit replaces the colours (a desktop theme change): the next idle time brings the
    // theme back, with the captions in the frame colour now, and repaints.
    art->SetColour(wxAUI_DOCKART_SASH_COLOUR, wxColour(1, 2, 3));
    art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, wxColour(1, 2, 3));
    art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, wxColour(1, 2, 3));
    SettleUntil([&] { return art->GetColour(wxAUI_DOCKART_SASH_COLOUR) == gColourBorder; });
    EXPECT_EQ(art->GetColour(wxAUI_DOCKART_SASH_COLOUR), gColourBorder);
    EXPECT_EQ(art->GetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR), wxColour(238, 238, 238));
    EXPECT_EQ(Probe(frame, caption), wxColour(238, 238, 238));
    EXPECT_EQ(Probe(frame, sash), wxColour(195, 195, 195));

    // The dark palette on the same window.
    ApplyDockArtColours(*art, 2);
    frame->Manager().Update();
    frame->Refresh();
    SettleUntil([&] { return gColourBorder == wxColour(90, 90, 94); });
    EXPECT_EQ(gColourBorder, wxColour(90, 90, 94));
    EXPECT_EQ(art->GetColour(wxAUI_DOCKART_BORDER_COLOUR), wxColour(20, 20, 20));
    EXPECT_EQ(art->GetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR), wxColour(90, 150, 255));
    EXPECT_EQ(Probe(frame, caption), wxColour(55, 55, 58));
    EXPECT_EQ(Probe(frame, sash), wxColour(90, 90, 94));
    ApplyDockArtColours(*art, 1);
    Stop(frame);
}

/// Expects one message box and answers it with a button id.
class ExpectMessageBox : public wxExpectModalBase<vmMessageBoxDialog, ExpectMessageBox> {
public:
    explicit ExpectMessageBox(int button) : m_button(button) {}

protected:
    int OnInvoked(vmMessageBoxDialog* dialog) const override {
        wxCommandEvent click(wxEVT_BUTTON, m_button);
        click.SetEventObject(dialog->FindWindow(m_button));
        dialog->GetEventHandler()->ProcessEvent(click);
        return dialog->GetReturnCode();
    }

private:
    int m_button;
};

TEST(MainWindow, AModifiedCollectionIsOfferedForSavingBeforeTheWindowCloses) {
    MainFrame* frame = Start();
    VmIconCollectionView* view = frame->GetActiveCollectionView();
    ASSERT_NE(view, nullptr);
    view->SetModified(true);

    // Cancel keeps the window and the changes.
    wxTEST_DIALOG(frame->Close(), ExpectMessageBox(wxID_CANCEL));
    Settle(100);
    ASSERT_EQ(gMainFrame, frame);
    EXPECT_TRUE(view->IsModified());

    // No drops the changes and closes.
    wxTEST_DIALOG(frame->Close(), ExpectMessageBox(wxID_NO));
    for (int i = 0; i < 200 && gMainFrame; ++i) Settle(10);
    EXPECT_EQ(gMainFrame, nullptr);
    ShutDownProgram();
}

TEST(MainWindow, CollectionsAreSavedReopenedFromTheRecentFilesAndBadFilesRefused) {
    testsupport::TempDir dir;
    MainFrame* frame = Start();
    wxAuiNotebook* notebook = frame->DocumentsNotebook();
    ASSERT_NE(notebook, nullptr);
    const wxString path = (dir / "My Set.vmicp").string();
    frame->GetActiveCollectionView()->SetModified(true);
    ASSERT_TRUE(frame->SaveCollectionAs(-1, path));
    EXPECT_TRUE(wxFileExists(path));
    EXPECT_FALSE(frame->GetActiveCollectionView()->IsModified());
    EXPECT_EQ(notebook->GetPageText(0), "My Set.vmicp");

    // Closed, then reopened through the first recent-file entry.
    wxCommandEvent close(wxEVT_MENU, cmd::kCloseCollection);
    frame->GetEventHandler()->ProcessEvent(close);
    ASSERT_EQ(notebook->GetPageCount(), 0u);
    wxCommandEvent recent(wxEVT_MENU, cmd::kRecentFirst);
    frame->GetEventHandler()->ProcessEvent(recent);
    ASSERT_EQ(notebook->GetPageCount(), 1u);
    EXPECT_EQ(frame->GetActiveCollectionView()->GetFilePath(), path);

    // A file that is not a collection adds no page.
    testsupport::WriteFile(dir / "bad.vmicp", "<not a collection");
    EXPECT_FALSE(frame->OpenCollection((dir / "bad.vmicp").string()));
    EXPECT_EQ(notebook->GetPageCount(), 1u);
    Stop(frame);
    EXPECT_NE(ConfigText().find("file1=" + path.ToStdString()), std::string::npos) << ConfigText();
}

TEST(MainFrameWebRequests, FailedRequestsReachTheHandler) {
    auto* frame = new MainFrame(nullptr, wxID_ANY, "Quillora", wxDefaultPosition, wxSize(400, 300),
                                wxDEFAULT_FRAME_STYLE);
    EXPECT_EQ(GetWebRequestReceiver(), frame);
    wxLogBuffer* buffer = new wxLogBuffer;
    wxLog* old = wxLog::SetActiveTarget(buffer);

    // Nothing listens on port 1: the failure comes back through the window's handler, which logs
    // it and releases the waiting helper.
    gWebRequestState.responseText = "old";
    EXPECT_EQ(HttpGetText("127.0.0.1:1", "/version.txt", false), "");
    EXPECT_EQ(gWebRequestState.outcome, 1);
    EXPECT_TRUE(gWebRequestState.responseText.empty());
    EXPECT_NE(buffer->GetBuffer().find("Web Request failed: "), wxString::npos) << buffer->GetBuffer();

    // A download with a progress dialog: the dialog goes again with the request.
    testsupport::TempDir dir;
    EXPECT_FALSE(DownloadFile("127.0.0.1:1", "/a.zip", (dir / "a.zip").string(), "Downloading", "a.zip", false));
    EXPECT_EQ(gWebRequestState.progressDialog, nullptr);
    EXPECT_EQ(gWebRequestState.activeDownload, nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.zip"));

    wxLog::SetActiveTarget(old);
    delete buffer;
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(GetWebRequestReceiver(), nullptr);
}

// A file that another run removed first (as when two runs shared a temporary folder): the
// toolkit's log reports it, and under the test programs' log that fails the running test, naming
// the message, at once, where the toolkit's own log would wait in a message box for a click.
TEST(UnattendedLog, AnErrorFailsTheTestAndWaitsForNoClick) {
    EXPECT_NONFATAL_FAILURE(
        {
            (void)wxRemoveFile("/nowhere/my-custom-icon.svg");
            Settle(50);
        },
        "logged: File '/nowhere/my-custom-icon.svg' couldn't be removed");
    EXPECT_NONFATAL_FAILURE(wxLogWarning("A warning"), "logged: A warning");
}

}  // namespace
