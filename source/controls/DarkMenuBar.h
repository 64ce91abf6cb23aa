#pragma once
// The themed menu bar of the main window. On Windows the main window's window procedure hands
// every message to HandleDarkMenuBarMessage first, which paints the menu bar in the theme's
// colours. GTK draws the menu bar itself in the desktop theme, which follows the program's dark
// preference, so here the handler answers every message as not handled.

#include <cstdint>

#include <wx/colour.h>

/// The colours of the menu bar for a theme (dark or light).
struct MenuBarColours {
    wxColour bar;        ///< bar background and the line under the bar
    wxColour item;       ///< an item at rest
    wxColour hot;        ///< the item under the pointer
    wxColour selected;   ///< the item whose menu is open
    wxColour text;
    wxColour disabledText;
};
MenuBarColours GetMenuBarColours(bool darkTheme);

/// Makes the menu-bar brushes for the theme in force (once; later calls do nothing).
void CreateMenuBarBrushes();

/// Offers a window message to the menu-bar painting; true when it was handled, with the result
/// written to `result`. Always false on this platform.
bool HandleDarkMenuBarMessage(void* window, unsigned message, uintptr_t wParam, intptr_t lParam, intptr_t* result);
