#pragma once
// The main window's menus, accelerators and toolbar as data, and the thin functions that build
// the toolkit's menu bar, accelerator table and toolbar from it. Labels are catalogue keys: they
// are translated when the menus are built.

#include <wx/accel.h>
#include <wx/bmpbndl.h>
#include <wx/string.h>

#include <vector>

class wxAuiToolBar;
class wxAuiToolBarArt;
class wxMenu;
class wxMenuBar;
class wxWindow;

enum class MenuEntryKind { Normal, Check, Separator, Submenu };

/// The submenus whose content is made at run time.
enum class Submenu { None, RecentFiles, EditIconWith, Sort };

struct MenuEntry {
    MenuEntryKind kind;
    int id;             ///< wxID_ANY for submenus, 0 for separators
    const char* label;  ///< with "\t" before the accelerator text; empty for the stock exit item
    const wxBitmapBundle* image;  ///< the 16 x 16 image (a gBmp global), or null
    Submenu submenu = Submenu::None;
};

struct MenuSpec {
    const char* title;
    std::vector<MenuEntry> entries;
};

/// The five menus of the menu bar: File, Edit, Collection, View, Help.
const std::vector<MenuSpec>& MainMenus();
/// The two items of the Sort submenu.
const std::vector<MenuEntry>& SortMenuEntries();

struct AcceleratorSpec {
    int flags;  ///< wxACCEL_CTRL, wxACCEL_ALT, wxACCEL_SHIFT or wxACCEL_NORMAL
    int key;
    int command;
};

/// The frame's own accelerators; they take precedence over the keys shown in menu labels.
const std::vector<AcceleratorSpec>& MainAccelerators();

enum class ToolKind { Tool, Separator, StretchSpacer };

struct ToolSpec {
    ToolKind kind;
    int id = 0;
    const char* label = "";    ///< drawn beside the image; mostly empty
    const wxBitmapBundle* image = nullptr;          ///< the 24 x 24 image (a gBmpTb global)
    const wxBitmapBundle* disabledImage = nullptr;  ///< its disabled variant, when one is given
    const char* tooltip = "";
    bool dropDown = false;
};

/// The main toolbar's tools, separators and the final stretch spacer, in order.
const std::vector<ToolSpec>& MainToolBarTools();

/// The images are the gBmp globals, filled before the menus and the toolbar are built.

/// Builds the menu bar from MainMenus(): one "Edit Icon With" item per editor name (ids from 6027;
/// the submenu item is disabled when there is none) and an empty "Recent Files" submenu, returned
/// through recentFiles for the file history.
wxMenuBar* BuildMainMenuBar(const std::vector<wxString>& editorNames, wxMenu** recentFiles);

/// The accelerator table of MainAccelerators().
wxAcceleratorTable BuildMainAcceleratorTable();

/// Builds and realises the toolbar of MainToolBarTools() with the given art (the toolbar takes it).
wxAuiToolBar* BuildMainToolBar(wxWindow* parent, wxAuiToolBarArt* toolArt);
